#include "record/switch_record.h"

#include <algorithm>
#include <utility>

namespace record {

namespace {
// Spans wait for the device's events at most this long (in spans): a device that reports
// nothing cannot make the engine's presses pile up.
constexpr std::size_t kMostWaitingSpans = 64;
}  // namespace

SwitchRecord::SwitchRecord(Clock clock) : clock_(std::move(clock)), started_(clock_()) {}

SwitchRecord::~SwitchRecord() {
  if (events_) events_->removeListener(listener_);
}

Timestamp SwitchRecord::steadyClock() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

void SwitchRecord::listenTo(platform::ButtonEvents& events) {
  if (events_) events_->removeListener(listener_);
  events_ = &events;
  listener_ = events.addListener([this](const platform::ButtonChange& c) { deviceChanged(c); });
}

engine::ReactionSettings SwitchRecord::settingsNow() const {
  return settingsSource_ ? settingsSource_() : lastSettings_;
}

Press& SwitchRecord::keep(const Press& press) {
  Press& kept = presses_.push(press, [this](const Press& gone) { figures_.remove(gone); });
  figures_.add(kept);
  ++revision_;
  return kept;
}

template <typename Change>
void SwitchRecord::changePress(Press& press, Change change) {
  figures_.remove(press);
  change(press);
  figures_.add(press);
  ++revision_;
}

void SwitchRecord::noteLetGo(Press& press) {
  const int index = press.switchIndex();
  if (index < 0 || index >= platform::kSwitchCount) return;
  if (lastDown_[index]) press.sincePrevious = press.down - *lastDown_[index];
  lastDown_[index] = press.down;
}

void SwitchRecord::deviceChanged(const platform::ButtonChange& change) {
  if (change.button < 0 || change.button >= platform::kSwitchCount) return;
  const Timestamp at = std::chrono::microseconds(change.atUs);
  deviceHorizon_ = std::max(deviceHorizon_.value_or(at), at);
  const std::int32_t bit = 1 << change.button;
  const std::int32_t before =
      std::exchange(deviceWord_, change.down ? deviceWord_ | bit : deviceWord_ & ~bit);
  if (before == 0 && deviceWord_ != 0) {
    keepSpansLeftUnmatched(at);
    Press press;
    press.timing = Timing::Device;
    press.switches = deviceWord_;
    press.down = at;
    press.settings = settingsNow();
    devicePress_ = keep(press).number;
    match();
  } else if (Press* press = devicePress_ ? presses_.find(*devicePress_) : nullptr;
             press && deviceWord_ != before) {
    if (deviceWord_ != 0) {
      changePress(*press, [this](Press& p) { p.switches |= deviceWord_; });
    } else {
      changePress(*press, [this, at](Press& p) {
        p.up = at;
        noteLetGo(p);
      });
    }
  }
  if (deviceWord_ == 0) devicePress_.reset();
  settleSpans();
}

// Each span of the engine's goes with the latest device press that went down before the
// engine read it down: the engine reads the state the device's events left, so a press
// that began and ended between two of its reads was never seen. Presses a span passes
// over are the missed ones.
void SwitchRecord::match() {
  std::uint64_t earliest = unclaimed_;
  for (EngineSpan& span : spans_) {
    if (span.readTimed) continue;
    std::optional<std::uint64_t> found;
    for (std::uint64_t n = presses_.nextNumber();
         n-- > std::max(earliest, presses_.firstNumber());) {
      const Press& press = *presses_.find(n);
      if (press.timing == Timing::Device && press.down <= span.down) {
        found = n;
        break;
      }
    }
    if (found != span.press) {
      if (Press* old = span.press ? presses_.find(*span.press) : nullptr)
        changePress(*old, [](Press& p) {
          const engine::ReactionSettings settings = p.settings;
          static_cast<EngineView&>(p) = EngineView();
          p.settings = settings;
        });
      span.press = found;
      showView(span);
    }
    if (span.press) earliest = *span.press + 1;
  }
}

void SwitchRecord::showView(EngineSpan& span) {
  if (Press* press = span.press ? presses_.find(*span.press) : nullptr)
    changePress(*press, [&span](Press& p) { static_cast<EngineView&>(p) = span.view; });
}

// A span's match is final once the device has told of a time after the span began, for
// its events come in order. The engine's current span stays, for its notes.
void SwitchRecord::settleSpans() {
  while (spans_.size() > 1) {
    EngineSpan& span = spans_.front();
    const bool final = span.readTimed || (deviceHorizon_ && *deviceHorizon_ >= span.down) ||
                       spans_.size() > kMostWaitingSpans;
    if (!final) return;
    if (span.press)
      unclaimed_ = std::max(unclaimed_, *span.press + 1);
    else if (!span.readTimed)
      keepUnmatched(span);
    spans_.pop_front();
  }
}

// The engine read a press the device never told of (its event node was opened after the
// press began, say): kept with the times of the engine's reads, so nothing it did is lost.
// The span goes on as one timed by its reads.
void SwitchRecord::keepUnmatched(EngineSpan& span) {
  Press press;
  static_cast<EngineView&>(press) = span.view;
  press.timing = Timing::Read;
  press.switches = span.switches;
  press.down = span.down;
  press.up = span.up;
  if (press.up) noteLetGo(press);
  span.press = keep(press).number;
  span.readTimed = true;
}

// A device press that begins after a span began can no longer be the span's: a span still
// without one never gets one. Kept before the new press, so the record stays in time order.
void SwitchRecord::keepSpansLeftUnmatched(Timestamp deviceTime) {
  for (EngineSpan& span : spans_)
    if (!span.press && !span.readTimed && span.down < deviceTime) keepUnmatched(span);
}

void SwitchRecord::switchesChanged(std::int32_t switches,
                                   const engine::ReactionSettings& settings) {
  if (events_) events_->deliverPending();
  lastSettings_ = settings;
  const std::int32_t before = std::exchange(engineWord_, switches);
  ++revision_;
  if (before == 0) {
    engineWentDown(switches, settings);
    return;
  }
  if (spans_.empty()) return;  // a press held across a clearing belongs to no record
  EngineSpan& span = spans_.back();
  if (switches == 0) {
    engineWentUp();
    return;
  }
  span.switches |= switches;
  if (Press* press = span.readTimed ? presses_.find(*span.press) : nullptr)
    changePress(*press, [switches](Press& p) { p.switches |= switches; });
}

void SwitchRecord::engineWentDown(std::int32_t switches, const engine::ReactionSettings& settings) {
  EngineSpan span;
  span.down = clock_();
  span.switches = switches;
  span.view.seen = true;
  span.view.settings = settings;
  if (deviceTimed()) {
    spans_.push_back(span);
    match();
    settleSpans();
    return;
  }
  // Without the device's times every span is final at once.
  for (EngineSpan& waiting : spans_)
    if (!waiting.press && !waiting.readTimed) keepUnmatched(waiting);
  spans_.clear();
  Press press;
  static_cast<EngineView&>(press) = span.view;
  press.timing = Timing::Read;
  press.switches = switches;
  press.down = span.down;
  span.press = keep(press).number;
  span.readTimed = true;
  unclaimed_ = presses_.nextNumber();
  spans_.push_back(span);
}

void SwitchRecord::engineWentUp() {
  EngineSpan& span = spans_.back();
  span.up = clock_();
  if (Press* press = span.readTimed ? presses_.find(*span.press) : nullptr)
    changePress(*press, [&span, this](Press& p) {
      p.up = span.up;
      noteLetGo(p);
    });
}

void SwitchRecord::panelLit(int /*switchIndex*/) {
  if (spans_.empty() || spans_.back().view.lit) return;
  EngineSpan& span = spans_.back();
  span.view.lit = true;
  span.view.firstLit = clock_();
  ++revision_;
  showView(span);
}

void SwitchRecord::holdTestStarted() { holdTestStart_ = clock_(); }

// Two switches held together through the count light nothing, but were not short: only a
// press that never passed a hold test was let go too soon.
void SwitchRecord::holdTestEnded(std::int64_t reads, bool held) {
  ++revision_;
  if (held) tremorTiming_.addHeldTest(reads, clock_() - holdTestStart_);
  if (spans_.empty()) return;
  EngineSpan& span = spans_.back();
  if (held)
    span.view.holdTestPassed = true;
  else if (!span.view.holdTestPassed)
    span.view.tapRejected = true;
  showView(span);
}

void SwitchRecord::eventSent(std::uint8_t /*virtualKey*/) {
  ++revision_;
  if (spans_.empty()) return;
  spans_.back().view.eventSent = true;
  showView(spans_.back());
}

void SwitchRecord::clear() {
  presses_.clear();
  figures_.clear();
  spans_.clear();
  unclaimed_ = presses_.nextNumber();
  devicePress_.reset();
  lastDown_ = {};
  started_ = clock_();
  ++revision_;
}

}  // namespace record
