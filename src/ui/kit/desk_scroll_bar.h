#pragma once
// The thin vertical scroll bar of the desk pages: a grey rounded handle on a
// transparent groove, without arrows.
class QScrollBar;

void deskThinScrollBar(QScrollBar* bar);
