// The module's one exported entry, looked up by name when the program loads it.
#include "recordwindow/record_window.h"
#include "recordwindow/record_window_entry.h"

extern "C" __attribute__((visibility("default"))) QWidget* pochi_create_record_window(
    const recordwindow::Context& context) {
  return new recordwindow::RecordWindow(context);
}

// The program and the module agree on the entry's type.
static_assert(std::is_same_v<decltype(&pochi_create_record_window), recordwindow::CreateWindow>);
