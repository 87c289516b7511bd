#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace Lumora::Platform {

// The start times of a run's frames when the frame time changes now and then. The recorder, the reader
// and the player all compute a frame's time this way (never by summing frame after frame), so a time
// written with a few decimals maps back to its frame however long the run.
class ReplayTimeline {
public:
    explicit ReplayTimeline(double frameTime) : frameTime_(frameTime) {}

    double frameTime() const { return frameTime_; }
    double StartOf(std::uint64_t frame) const {
        return segmentStart_ + static_cast<double>(frame - segmentFrame_) * frameTime_;
    }
    // Frames from `frame` (not before the last change) on last `frameTime`.
    void ChangeFrameTime(std::uint64_t frame, double frameTime) {
        segmentStart_ = StartOf(frame);
        segmentFrame_ = frame;
        frameTime_ = frameTime;
    }
    // The first frame since the last change that starts at `time`, allowing for the rounding of a
    // written time; nothing when the time lies absurdly far ahead.
    std::optional<std::uint64_t> FrameAt(double time) const {
        const double frames = std::ceil((time - segmentStart_) / frameTime_ - Tolerance());
        if (!(frames < kMaxFrames)) return std::nullopt;
        return segmentFrame_ + static_cast<std::uint64_t>(frames > 0 ? frames : 0);
    }

    static constexpr double kMaxFrames = 1e12;

private:
    // Written times carry microseconds: their rounding, which is a sizeable part of a very short frame,
    // and a thousandth of a frame for the arithmetic.
    double Tolerance() const { return kWrittenRounding / frameTime_ + kArithmeticTolerance; }

    static constexpr double kWrittenRounding = 0.5e-6;
    static constexpr double kArithmeticTolerance = 1e-3;

    double frameTime_;
    double segmentStart_ = 0;
    std::uint64_t segmentFrame_ = 0;
};

}  // namespace Lumora::Platform
