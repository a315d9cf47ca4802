#pragma once
// The performance goals, each printed beside its figure once every benchmark
// has run: a benchmark that measures a goal reports its figure here.
#include <string>

namespace sq::bench {

// `figure` meets the goal when it is at most `limit`; both in `unit`. A later
// report of the same goal (a repetition) replaces the earlier one.
void ReportGoal(const std::string& goal, double figure, double limit, const std::string& unit);

// The table of every reported goal; returns how many are missed.
int PrintGoals();

}  // namespace sq::bench
