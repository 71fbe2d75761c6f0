#pragma once
// Opens the files of the app's fonts (each weight of the text family and the
// icons) ahead of the first page: the first text painted with a face waits for
// its file to be opened and read, tens of milliseconds at start.
namespace FontWarmUp {
void run();
} // namespace FontWarmUp
