// Timer — a count-down timer that its owner advances once per frame, with a run-out latch reported once.
#pragma once

class Timer {
public:
    // A new timer counts as run out (IsDone) but never reports a run-out until a span is set.
    Timer() = default;

    // Life cycle
    void SetDuration(float time);
    void Reset();                      // restarts the last span
    void Update(float deltaTime);

    // Queries
    bool IsDone() const;
    bool JustFinished();               // true on the first call after each run-out, then false
    float GetTime() const;
    float GetDuration() const;
    float GetOverhead() const;         // how far the last Update overshot zero; owners subtract it from the next span
    float GetTimePercent();            // fraction of the span still to run: 1 after SetDuration, 0 at the run-out

private:
    float timer = 0.0f;                // time left, counts down to 0 and stays there
    float duration = 0.0f;
    float overhead = 0.0f;
    bool isDone = true;                // latch: the run-out has been reported
};
