#pragma once

// Puts the pages of switch performance tests into the record window: テスト, where a test
// runs, and 履歴, which follows each test kept.

#include "host/record_window_entry.h"

class QTabWidget;

namespace trialpages {

void addTrialPages(QTabWidget& pages, const host::Context& context);

}  // namespace trialpages
