#pragma once
// Puts a language in force for a screenshot variant.
namespace ScreenshotLanguage {
void apply(bool french);
}
