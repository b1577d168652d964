/*
 * Routes records from scripts and from a loaded replay into one pending buffer, which pop() hands
 * out; each pop counts as one frame. What enters the buffer is also offered to record(), which
 * keeps it while a recording runs. emitNow() goes around both, straight to the callback.
 */
#include "platform/battlecore/battle_core.h"

#include "platform/battlecore/record_encoder.h"

#include <stdexcept>

namespace zq::battlecore {

BattleCore& BattleCore::instance() {
    static BattleCore core;
    return core;
}

// The loaded replay and the callback survive, so play() works on the new state without another
// load.
void BattleCore::onNewState() {
    playing_ = false;
    recording_ = false;
    recorded_ = Replay();
    buffer_.clearPending();
}

void BattleCore::emit(const RecordInfo& r, std::span<const double> values) {
    scratch_.clear();
    encodeRecord(r, values, scratch_);
    // A bad record throws before this line and a full buffer throws on it, so the recording holds
    // only what was buffered.
    buffer_.append(scratch_.data(), scratch_.size());
    record(false, scratch_.data(), scratch_.size());
}

void BattleCore::emitBytes(const unsigned char* bytes, std::size_t n) {
    buffer_.append(bytes, n);
    record(true, bytes, n);
}

void BattleCore::emitNow(const RecordInfo& r, std::span<const double> values) {
    if (!immediate_) throw std::logic_error("the client registered no record callback");
    // Its own copy: the callback may emit again before it returns.
    std::vector<unsigned char> one;
    encodeRecord(r, values, one);
    immediate_(one.data());
}

std::pair<std::size_t, std::size_t> BattleCore::loadReplay(std::string_view text) {
    Replay loaded = Replay::parse(text);
    replay_ = std::move(loaded);
    replayLoaded_ = true;
    playing_ = false;
    return {replay_.entries().size(), replay_.frameCount()};
}

void BattleCore::play() {
    if (!replayLoaded_) throw std::logic_error("no replay is loaded");
    next_ = 0;
    frame_ = 0;
    playing_ = !replay_.empty();
}

void BattleCore::startRecording() {
    recorded_ = Replay();
    recording_ = true;
    recordingFull_ = false;
    recordFrame_ = 0;
}

std::optional<std::string> BattleCore::stopRecording() {
    if (!recording_) return std::nullopt;
    // Cleared before anything below can throw, so a recording that is dropped is over as well.
    recording_ = false;
    Replay done = std::move(recorded_);
    recorded_ = Replay();
    if (recordingFull_)
        throw ReplayError("the recording passed " + std::to_string(Replay::kMaxRecords) +
                          " records, more than a replay may hold; it was dropped");
    return done.toText();
}

void BattleCore::record(bool raw, const unsigned char* bytes, std::size_t n) {
    if (!recording_ || recordingFull_) return;
    if (!recorded_.add(recordFrame_, raw, bytes, n)) recordingFull_ = true;
}

const unsigned char* BattleCore::pop(std::int32_t* length) {
    if (playing_) {
        const auto& entries = replay_.entries();
        // With entries of frames 0, 0 and 2, the first pop adds two records, the second none and
        // the third the last one, which ends the playing.
        while (next_ < entries.size() && entries[next_].frame <= frame_) {
            const Replay::Entry& e = entries[next_++];
            buffer_.appendUnchecked(replay_.data(e), e.length);
            record(e.raw, replay_.data(e), e.length);
        }
        ++frame_;
        if (next_ >= entries.size()) playing_ = false;
    }
    // Counted after the replay's records are recorded, so they share the frame of what scripts
    // emitted before this pop.
    if (recording_) ++recordFrame_;
    return buffer_.pop(length);
}

} // namespace zq::battlecore
