#pragma once
// Lets the process keep the memory it frees for its next allocations instead
// of giving it back to the system at once. A long history (100 000 rows) is
// read again on each refresh: with memory given back after every read, each
// read maps tens of megabytes afresh and pays a page fault per 4 KiB page,
// which costs as much as the reading itself. It also keeps the threads to
// two heaps. Called once at start.
namespace KeepFreedMemory {
void install();
} // namespace KeepFreedMemory
