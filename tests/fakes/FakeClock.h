#pragma once

#include "platform/IClock.h"

// A clock that stands still until a test moves it. Local time is UTC plus a fixed offset.
class FakeClock final : public horlane::platform::IClock {
public:
    explicit FakeClock(std::chrono::sys_seconds utc = {},
                       std::chrono::seconds localOffset = std::chrono::hours{9})
        : m_utc(utc), m_offset(localOffset) {}
    std::chrono::local_seconds localNow() const override {
        return std::chrono::local_seconds{m_utc.time_since_epoch() + m_offset};
    }
    std::chrono::sys_seconds utcNow() const override { return m_utc; }
    horlane::platform::ClockReading read() const override {
        return {localNow(), m_utc, m_intoSecond};
    }

    void setUtc(std::chrono::sys_seconds utc) { m_utc = utc; }
    void setLocalOffset(std::chrono::seconds offset) { m_offset = offset; }
    void advance(std::chrono::seconds by) { m_utc += by; }
    // How far into its second the clock reads; whole seconds stay as they are.
    void setIntoSecond(std::chrono::milliseconds ms) { m_intoSecond = ms; }

private:
    std::chrono::milliseconds m_intoSecond{0};
    std::chrono::sys_seconds m_utc;
    std::chrono::seconds m_offset;
};
