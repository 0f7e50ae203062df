#include "quicktime_audit.h"

#include <gtest/gtest.h>

#include "qt_substitute_control.h"

namespace kivotest {

namespace {

std::string MisuseReport() {
    char report[2048];
    QTSubstituteMisuseReport(report, sizeof report);
    return report;
}

}  // namespace

void ExpectQuickTimeClean() {
    for (int kind = 0; kind < kQTSubstituteLiveKindCount; ++kind) {
        EXPECT_EQ(QTSubstituteLiveCount(static_cast<QTSubstituteLiveKind>(kind)), 0)
            << "QuickTime objects of kind " << kind << " left live";
    }
    EXPECT_EQ(QTSubstituteMisuseCount(), 0) << "QuickTime misused:\n" << MisuseReport();
}

void ExpectMisuses(int32_t count, const char* why) {
    EXPECT_EQ(QTSubstituteMisuseCount(), count) << why << "\n" << MisuseReport();
    QTSubstituteClearMisuses();
}

}  // namespace kivotest
