/*
 * Answers whether another copy runs with the value it was built with, and counts every question in
 * asked.
 */
#pragma once

#include "platform/IInstanceLock.h"

class FakeInstanceLock final : public horlane::platform::IInstanceLock {
public:
    explicit FakeInstanceLock(bool another = false) : another(another) {}
    bool anotherCopyRuns() override {
        ++asked;
        return another;
    }
    bool another;
    int asked = 0;
};
