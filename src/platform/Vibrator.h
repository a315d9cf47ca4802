#pragma once
// The device's vibrator, one per engine. On desktop it is the rumble of any
// connected game controller; without one a request does nothing, but it is
// still recorded, so that tests and the debug overlay can see what the game
// asked for.
namespace sq {

class Vibrator {
public:
    // Vibrates for `milliseconds`; nothing for 0 or less, and at most
    // kMaxMilliseconds (a pattern with a typo must not rumble for minutes).
    void Vibrate(long milliseconds);
    // True when something can vibrate right now (a controller that rumbles).
    bool HasVibrator() const;
    void Cancel();

    // What was asked for since the engine started.
    int RequestCount() const { return requests_; }
    long LastMilliseconds() const { return lastMilliseconds_; }

    static constexpr long kMaxMilliseconds = 5000;

private:
    int requests_ = 0;
    long lastMilliseconds_ = 0;
};

}  // namespace sq
