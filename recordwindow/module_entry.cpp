// The module's one exported entry, looked up by name when the program loads it.
#include "host/record_window_entry.h"
#include "recordwindow/record_window.h"

extern "C" __attribute__((visibility("default"))) QWidget* pochi_create_record_window(
    const host::Context& context) {
  return new recordwindow::RecordWindow(context);
}

// The program and the module agree on the entry's type.
static_assert(std::is_same_v<decltype(&pochi_create_record_window), host::CreateWindow>);
