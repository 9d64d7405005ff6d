// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Mouse reports and pastes as the terminal hands them to the program: what a report points
// at on the screen shown, clicks leaving the same screen as the keys they stand for, a
// field never taking a click as typed, and a paste typed whole with one tone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/mouse_meaning.h"
#include "base/key_names.h"
#include "program_run.h"
#include "screen_dump.h"

namespace nutrimap {
namespace {

using testing::ProgramRun;
using testing::TempFolder;

Screen ScreenAfter(const std::string& script) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::ReadFixture("nutrdb-15"));
  ProgramRun run;
  RunProgram(run, folder, script);
  return run.screen;
}

TEST(MeaningOfMouse, TheWheelTheKeyBarsShownEntriesAndTheListRows) {
  Screen bar;
  bar.Locate(25, 1);
  bar.Write("1HELP   2ADDFOOD3DELFOOD4DIETFIL5PRINT  6       7       8       9SEARCH 0EXIT");
  Screen reduced;  // only F9's entry shows while the search runs
  reduced.Locate(25, 65);
  reduced.Write("9SEARCH ");
  struct Case {
    MouseEvent event;
    const Screen* shown;
    std::optional<Key> key;
    int clickedRow;
  };
  const auto press = [](int button, int row, int column) {
    return MouseEvent{button, true, row, column, std::chrono::milliseconds(0)};
  };
  const Case cases[] = {
      {press(64, 10, 40), &bar, Key::Up, 0},
      {press(65, 10, 40), &bar, Key::Down, 0},
      {press(0, 25, 1), &bar, Key::F1, 0},
      {press(0, 25, 8), &bar, Key::F1, 0},
      {press(0, 25, 9), &bar, Key::F2, 0},
      {press(0, 25, 72), &bar, Key::F9, 0},
      {press(0, 25, 73), &bar, Key::F10, 0},
      {press(0, 25, 79), &bar, Key::F10, 0},
      {press(0, 25, 80), &bar, std::nullopt, 0},       // beyond the bar
      {{0, false, 25, 5, {}}, &bar, std::nullopt, 0},  // a release
      {press(2, 25, 5), &bar, std::nullopt, 0},        // the right button
      {press(0, 24, 5), &bar, std::nullopt, 0},        // not the bar's row
      {press(0, 25, 70), &reduced, Key::F9, 0},
      {press(0, 25, 5), &reduced, std::nullopt, 0},  // a blanked entry
      {press(0, 2, 1), &bar, std::nullopt, 2},
      {press(0, 21, 80), &bar, std::nullopt, 21},
      {press(0, 1, 40), &bar, std::nullopt, 0},         // the heading
      {press(0, 22, 40), &bar, std::nullopt, 0},        // the totals
      {{0, false, 10, 40, {}}, &bar, std::nullopt, 0},  // a release
      {press(2, 10, 40), &bar, std::nullopt, 0},        // the right button
      // Outside the 80 x 25 screen, in a larger window.
      {press(0, 26, 5), &bar, std::nullopt, 0},
      {press(0, 10, 81), &bar, std::nullopt, 0},
      {press(64, 30, 90), &bar, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    ClickMemory clicks;
    const KeyOrClick meaning = MeaningOfMouse(c.event, *c.shown, clicks);
    const std::string what = "button " + std::to_string(c.event.button) + " at " +
                             std::to_string(c.event.row) + "," + std::to_string(c.event.column);
    EXPECT_EQ(meaning.key, c.key ? KeyTextOf(*c.key) : "") << what;
    EXPECT_EQ(meaning.clickedRow, c.clickedRow) << what;
    EXPECT_FALSE(meaning.doubleClick) << what;
  }
}

TEST(MeaningOfMouse, ASecondPressOnTheRowSoonAfterIsADoubleClick) {
  using std::chrono::milliseconds;
  Screen shown;
  struct Press {
    int row;
    int at;  // ms
    bool doubleClick;
  };
  const Press presses[] = {
      {5, 1000, false}, {5, 1400, true},  // within the double click time
      {5, 1500, false},                   // a third press starts again
      {5, 2000, false},                   // 500 ms after the last: too late
      {6, 2100, false},                   // another row
      {5, 2200, false}, {5, 2200, true},  // at once
  };
  ClickMemory clicks;
  for (const Press& p : presses) {
    const KeyOrClick meaning =
        MeaningOfMouse({0, true, p.row, 10, milliseconds(p.at)}, shown, clicks);
    EXPECT_EQ(meaning.clickedRow, p.row) << "at " << p.at;
    EXPECT_EQ(meaning.doubleClick, p.doubleClick) << "at " << p.at;
  }
}

TEST(MouseClicks, DoWhatTheirKeysDo) {
  struct Case {
    const char* what;
    const char* clicks;
    const char* keys;
  };
  // The bar starts on screen row 11 (record 10 of the fixture's 15 foods); the marker of
  // the line selection on the diet's last line.
  const Case cases[] = {
      {"a click on a food row moves the bar there", "Enter Click@6", "Enter Up Up Up Up Up"},
      {"a click below the bar", "Enter Click@18", "Enter Down Down Down Down Down Down Down"},
      {"a double click adds the food as Enter does", "Enter Click@6 DoubleClick@6 \"2\" Enter",
       "Enter Up Up Up Up Up Enter \"2\" Enter"},
      {"a double click whose second click came with the first",
       "Enter Click@6 +DoubleClick@6 \"2\" Enter", "Enter Up Up Up Up Up Enter \"2\" Enter"},
      {"the same with the releases a terminal sends",
       "Enter Click@6 +Release@6 +DoubleClick@6 +Release@6 \"2\" Enter",
       "Enter Up Up Up Up Up Enter \"2\" Enter"},
      {"a click in the line selection moves the marker", "Enter Enter \"2\" Enter F4 F3 Click@6",
       "Enter Enter \"2\" Enter F4 F3 Down Down Down Down"},
      {"a double click in the line selection deletes the line",
       "Enter Enter \"2\" Enter F4 F3 Click@2 DoubleClick@2",
       "Enter Enter \"2\" Enter F4 F3 Enter"},
      {"a click never reaches the search field", "Enter F9 Click@6 \"B\" Click@7",
       "Enter F9 \"B\""},
      {"nor the quantity field", "Enter Enter Click@6 \"2\" DoubleClick@6 Enter",
       "Enter Enter \"2\" Enter"},
      {"a click on a key bar entry is its key", "Enter Click@25,27", "Enter F4"},
      {"the wheel is Up and Down", "Enter Wheel@Up Wheel@Up Wheel@Down", "Enter Up Up Down"},
  };
  for (const Case& c : cases) {
    const Screen clicked = ScreenAfter(c.clicks);
    const Screen keyed = ScreenAfter(c.keys);
    int differing = 0;
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column)
        differing += !(clicked.At(row, column) == keyed.At(row, column));
    EXPECT_EQ(differing, 0) << c.what;
  }
}

// The one rule of the mouse: the wheel scrolls lists and nothing else, a field takes nothing
// from the mouse, and a click ends the help page as a key does. Each mouse script must leave
// the screen and the sounds as the keys beside it do.
TEST(MouseRule, TheWheelScrollsListsFieldsTakeNothingAndAClickEndsTheHelpPage) {
  struct Case {
    const char* what;
    const char* mouse;
    const char* keys;
  };
  const Case cases[] = {
      // Up is an exit key of F2's value fields: two notches would go back past the energy
      // field and throw away the description.
      {"the wheel in F2's fibre field",
       "Enter F2 \"APPLE\" Enter \"100\" Enter Wheel@Up Wheel@Up \"5\"",
       "Enter F2 \"APPLE\" Enter \"100\" Enter \"5\""},
      {"the wheel in the search field", "Enter F9 \"B\" Wheel@Up Wheel@Down \"C\"",
       "Enter F9 \"BC\""},
      {"a key bar click in a field", "Enter F9 Click@25,66 \"B\"", "Enter F9 \"B\""},
      {"a list row click in F2's field", "Enter F2 \"A\" Click@6 DoubleClick@6 \"B\"",
       "Enter F2 \"AB\""},
      {"the wheel at the exit question", "Enter F10 Wheel@Up Wheel@Down", "Enter F10"},
      {"the wheel on the DIETFILE screen", "Enter F4 Wheel@Up Wheel@Down", "Enter F4"},
      {"the wheel on the help page", "Enter F1 Wheel@Down", "Enter F1"},
      {"a click ends the help page", "Enter F1 Click@10,40 Down", "Enter F1 \"X\" Down"},
      {"a click on the help page's last row", "Enter F1 Click@25,79 Down", "Enter F1 \"X\" Down"},
      {"the wheel moves the line marker of F3", "Enter Enter \"2\" Enter F4 F3 Wheel@Up",
       "Enter Enter \"2\" Enter F4 F3 Up"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("NUTRDB", testing::ReadFixture("nutrdb-15"));
    ProgramRun mouse, keys;
    RunProgram(mouse, folder, c.mouse);
    RunProgram(keys, folder, c.keys);
    EXPECT_EQ(testing::DumpScreen(mouse.screen), testing::DumpScreen(keys.screen)) << c.what;
    EXPECT_EQ(mouse.io.speaker.sounds, keys.io.speaker.sounds) << c.what;
  }
}

TEST(Pastes, AFieldTypesThemWholeWithOneToneAndNothingElseTakesThem) {
  const std::string longText(2000, 'B');
  struct Case {
    const char* what;
    std::string pasted;
    std::string typed;  // the same text typed key by key
    size_t tones;       // error tones (two notes each) of the paste
  };
  const Case cases[] = {
      // The search field holds 56 characters; the 1,944 it refuses sound one tone.
      {"a long paste into the search field", "Enter F9 Paste\"" + longText + "\"",
       "Enter F9 \"" + longText.substr(0, 56) + "\"", 1},
      {"a short one", "Enter F9 Paste\"BREAD\" Enter", "Enter F9 \"BREAD\" Enter", 0},
      // A line break in a paste is refused, never Enter.
      {"a line break", "Enter F9 Paste\"BR\nEAD\"", "Enter F9 \"BREAD\"", 1},
      {"the quantity field refuses letters", "Enter Enter Paste\"2x5\" Enter",
       "Enter Enter \"25\" Enter", 1},
      // Outside a field a paste does nothing but sound its tone: no space moves the bar.
      {"the FOODFILE screen", "Enter Paste\"  y \"", "Enter", 1},
      {"the DIETFILE screen", "Enter F4 Paste\"  \"", "Enter F4", 1},
  };
  TempFolder folder;
  folder.Write("NUTRDB", testing::ReadFixture("nutrdb-15"));
  for (const Case& c : cases) {
    ProgramRun pasted;
    RunProgram(pasted, folder, c.pasted);
    ProgramRun typed;
    RunProgram(typed, folder, c.typed);
    EXPECT_EQ(testing::DumpScreen(pasted.screen), testing::DumpScreen(typed.screen)) << c.what;
    std::vector<testing::Sound> tones;
    for (size_t k = 0; k < c.tones; ++k) tones.insert(tones.end(), {{540, 0.5}, {380, 0.5}});
    std::vector<testing::Sound> heard = pasted.io.speaker.sounds;
    const std::vector<testing::Sound>& before = typed.io.speaker.sounds;
    // The typed run's own sounds (the title's tones, a long text's) come first.
    const size_t common = std::min(heard.size(), before.size());
    size_t same = 0;
    while (same < common && heard[same] == before[same]) ++same;
    heard.erase(heard.begin(), heard.begin() + static_cast<long>(same));
    EXPECT_EQ(heard, tones) << c.what;
  }
}

}  // namespace
}  // namespace nutrimap
