#include "state/first_frame_gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lirma {
namespace {

TEST(FirstFrameGate, HoldsWorkWhileClosedAndRunsWhatIsStillWantedInOrder) {
    std::string ran;
    FirstFrameGate::whenOpen(nullptr, [&] { ran += "a"; });
    EXPECT_EQ(ran, "a") << "an open gate runs work at once";

    QObject kept;
    auto gone = std::make_unique<QObject>();
    FirstFrameGate::close();
    FirstFrameGate::whenOpen(&kept, [&] { ran += "b"; });
    FirstFrameGate::whenOpen(gone.get(), [&] { ran += "x"; });
    FirstFrameGate::whenOpen(&kept, [&] {
        ran += "c";
        // Work added by work runs at once: the gate is open by then.
        FirstFrameGate::whenOpen(&kept, [&] { ran += "d"; });
    });
    gone.reset();
    EXPECT_EQ(ran, "a");
    FirstFrameGate::open();
    EXPECT_EQ(ran, "abcd");
    FirstFrameGate::open();  // once only
    EXPECT_EQ(ran, "abcd");
    EXPECT_TRUE(FirstFrameGate::isOpen());
}

}  // namespace
}  // namespace lirma
