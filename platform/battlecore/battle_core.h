#pragma once
#include "platform/battlecore/battle_core_entry_points.h"
#include "platform/battlecore/battle_record_table.h"
#include "platform/battlecore/command_buffer.h"
#include "platform/battlecore/replay.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq::battlecore {

// The stand-in battle core: what the scripts emit through its Lua face goes
// into the frame's buffer (or, emitted now, straight to the client's record
// callback); a loaded replay adds its frames to the pops after Play; a
// recording keeps every record that enters the buffer, by frame. One per
// module, main thread only; it keeps nothing of any Lua state.
class BattleCore {
public:
    static BattleCore& instance();

    // A new Lua state: the replay stops, the recording is dropped and the
    // pending records are forgotten.
    void onNewState();

    // Throw RecordError (a bad record) or std::length_error (a full buffer).
    void emit(const RecordInfo& r, std::span<const double> values);
    void emitBytes(const unsigned char* bytes, std::size_t n);
    // Throws std::logic_error without a callback.
    void emitNow(const RecordInfo& r, std::span<const double> values);
    void setImmediateCallback(BattleRecordCallback cb) { immediate_ = cb; }

    // Replaces the loaded replay (stopping the one playing); throws
    // ReplayError and keeps the old one. Returns (records, frames).
    std::pair<std::size_t, std::size_t> loadReplay(std::string_view text);
    // Plays the loaded replay from frame 0: frame k goes into pop k + 1,
    // after what the scripts emitted. Throws std::logic_error without one.
    void play();
    void stop() { playing_ = false; }
    // Frames handed out since Play; whether frames are still to come.
    std::uint32_t frame() const { return frame_; }
    bool playing() const { return playing_; }

    void startRecording();
    // The recording's replay text, or nothing when none runs. Throws
    // ReplayError when it passed what a replay may hold (then it is dropped).
    std::optional<std::string> stopRecording();

    const unsigned char* pop(std::int32_t* length);

private:
    void record(bool raw, const unsigned char* bytes, std::size_t n);

    CommandBuffer buffer_;
    BattleRecordCallback immediate_ = nullptr;
    std::vector<unsigned char> scratch_;
    Replay replay_;
    bool replayLoaded_ = false;
    bool playing_ = false;
    std::size_t next_ = 0;
    std::uint32_t frame_ = 0;
    bool recording_ = false;
    bool recordingFull_ = false;
    std::uint32_t recordFrame_ = 0;
    Replay recorded_;
};

} // namespace zq::battlecore
