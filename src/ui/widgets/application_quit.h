#pragma once
// Quitting the application by hand: Ctrl+Q in any of its windows, also while a
// blocking dialog (update, connection) holds the main window, and a close of
// such a dialog's window.
namespace ApplicationQuit {
// Installs Ctrl+Q on the application once; later calls do nothing.
void install();
// Closes the main windows, each as its close button would (it keeps its
// frame), and ends the event loop.
void quit();
} // namespace ApplicationQuit
