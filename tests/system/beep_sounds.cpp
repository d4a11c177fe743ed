// Every kind of beep the rules give, played through the real main window one at a time with a
// pause around each, and accepted clicks in between, which must stay silent. The binary checks
// that each refusal beeps once and changes no pixel; beep_sounds.sh runs it on the platform under
// test with a private sound server and counts the sounds that reach it against the "beeps: N"
// line printed at the end.

#include "window_driver.h"
#include "qt_app.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace pigmora::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);

// Long enough that two bells never run together, however the sound server buffers them.
constexpr int kPauseMs = 900;

class BeepSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<RecordingWindow>();
        w->grabBehindDialogs = false;  // no screen grab on every platform
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QTest::qWait(kPauseMs);
    }
    void TearDown() override
    {
        QTest::qWait(2 * kPauseMs);  // the last sound plays out
        std::printf("beeps: %d\n", w->beeps());
        std::fflush(stdout);
    }

    QImage drawn() const { return w->centralWidget()->grab().toImage(); }

    // One step of play; the beeps it gave, after a pause for its sound.
    int step(const std::function<void()>& play)
    {
        const int before = w->beeps();
        play();
        QTest::qWait(kPauseMs);
        return w->beeps() - before;
    }

    // A refusal: one beep and nothing else, to the pixel.
    void refuse(const char* what, const std::function<void()>& play)
    {
        const QImage before = drawn();
        EXPECT_EQ(step(play), 1) << what;
        EXPECT_TRUE(drawn() == before) << what << ": a refusal changed the window";
    }

    // Board 1: region A is yellow; pct4 red, pct11 blue and pct20 green leave pct12 blocked.
    void blockPct12()
    {
        EXPECT_EQ(step([&] {
                      w->startBoard(1);
                      w->colourSpace(Space::pct4, Colour::Red);
                      w->colourSpace(Space::pct6b, Colour::Blue, 1);  // by its piece pct11
                      w->colourSpace(Space::pct20, Colour::Green);
                  }),
                  0)
            << "accepted clicks sound nothing";
    }

    std::unique_ptr<RecordingWindow> w;
};

TEST_F(BeepSounds, EachBeepOnceAndAcceptedClicksSilent)
{
    EXPECT_EQ(step([&] { w->startBoard(1); }), 0);
    refuse("a white space with no colour chosen", [&] { w->clickPiece(Piece::pct13); });
    EXPECT_EQ(step([&] { w->clickPalette(Colour::Red); }), 0);
    refuse("a fixed region", [&] { w->clickPiece(Piece::pctA); });

    blockPct12();
    EXPECT_EQ(step([&] { w->clickPalette(Colour::Red); }), 0);
    refuse("a colour a neighbour has", [&] { w->clickPiece(Piece::pct5); });
    refuse("a coloured space", [&] { w->clickPiece(Piece::pct4); });

    // The loss on pct12 itself beeps before its dialog; on pct12a the beep comes once it closed.
    EXPECT_EQ(step([&] { w->clickPiece(Piece::pct12); }), 1) << "the loss";
    blockPct12();
    EXPECT_EQ(step([&] { w->clickPiece(Piece::pct12a); }), 1) << "the late beep";

    // A whole game: 55 silent points, then the winning beep.
    const std::optional<SpaceColours> plan = completion(startingPosition(2), Rule::Edge);
    ASSERT_TRUE(plan.has_value());
    const auto colour = [&](Space s) { w->colourSpace(s, (*plan)[static_cast<std::size_t>(index(s))]); };
    // pct24 scores nothing, so it goes first and the last space played is the 55th point.
    const Space last = spaceAtIndex(kPlayableSpaceCount - 1) == Space::pct24
                           ? spaceAtIndex(kPlayableSpaceCount - 2)
                           : spaceAtIndex(kPlayableSpaceCount - 1);
    EXPECT_EQ(step([&] {
                  w->startBoard(2);
                  colour(Space::pct24);
                  for (int i = 0; i < kPlayableSpaceCount; ++i) {
                      const Space s = spaceAtIndex(i);
                      if (s != Space::pct24 && s != last) colour(s);
                  }
              }),
              0);
    EXPECT_EQ(w->state().scoreText, "54");
    EXPECT_EQ(step([&] { colour(last); }), 1) << "the win";
    EXPECT_EQ(w->beeps(), 7);
}

}  // namespace
}  // namespace pigmora::test
