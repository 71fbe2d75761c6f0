#pragma once
// The "show me" actions of the help guides: each opens the area a guide
// explains (a tab, a planning section, a route, a page or a form of another
// feature) and asks its tour to play again. Installed once at start-up; a
// guide whose screen does not exist yet keeps no action and shows no button.
namespace HelpGuideActions {
void install();
}
