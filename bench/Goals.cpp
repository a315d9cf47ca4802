/*
 * Keeps one process-wide list of measured figures, a row per goal name, and prints it as a table
 * with a verdict for each.
 */
#include "Goals.h"

#include <cstdio>
#include <vector>

namespace sq::bench {
namespace {

struct Goal {
    std::string goal;
    double figure;
    double limit;
    std::string unit;
};

std::vector<Goal>& Reported() {
    static std::vector<Goal> goals;
    return goals;
}

}  // namespace

void ReportGoal(const std::string& goal, double figure, double limit, const std::string& unit) {
    for (Goal& g : Reported())
        if (g.goal == goal) {
            // Overwrites in place, so a repeated goal keeps the row of its first report.
            g = {goal, figure, limit, unit};
            return;
        }
    Reported().push_back({goal, figure, limit, unit});
}

int PrintGoals() {
    if (Reported().empty()) return 0;
    int missed = 0;
    std::printf("\n%-72s %12s %12s  %s\n", "goal", "figure", "limit", "");
    for (const Goal& g : Reported()) {
        // A figure equal to its limit passes, so a limit of 0 accepts 0; NaN compares false and
        // counts as missed.
        const bool met = g.figure <= g.limit;
        missed += met ? 0 : 1;
        std::printf("%-72s %9.3g %-3s %8.3g %-3s %s\n", g.goal.c_str(), g.figure, g.unit.c_str(), g.limit,
                    g.unit.c_str(), met ? "met" : "MISSED");
    }
    std::fflush(stdout);
    return missed;
}

}  // namespace sq::bench
