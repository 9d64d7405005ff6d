// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_naming.h"

#include <gtest/gtest.h>

#include "diet_fixture.h"

namespace nutrimap {
namespace {

using testing::DietProgram;

// Scripted keys are typed into the diet name question, and the tests check what NameDiet stores,
// draws and sounds. Each case starts a fresh DietProgram and queues its keys before the call,
// because NameDiet reads them while it runs. A refused name shows the framed text below and brings
// the question back, so a refusing script also carries the keys that end it.
constexpr const char* kInvalid = " \x1A\x1A INVALID FILE NAME \x1B\x1B ";

TEST(NameDiet, StoresTheTypedNameInCapitalsWithoutOuterSpaces) {
  const struct {
    const char* keys;
    const char* name;
  } cases[] = {
      {"\"dinner\" Enter", "DINNER"},
      {"\"  LUNCH \" Enter", "LUNCH"},
      {"\"1ST WEEK\" Enter", "1ST WEEK"},
      {"\"A:MENU\" Enter", "A:MENU"},
      {"\"_X\" Enter", "_X"},
      {"\"ABCDEFGHIJKLMNOPQRST\" Enter", "ABCDEFGHIJKLMNOPQRST"},
      {"\"ABCDEFGHIJKLMNOPQRSTUV\" Enter", "ABCDEFGHIJKLMNOPQRST"},
  };
  // Twenty characters are kept: the 22 letters of the last case lose U and V without a beep.
  for (const auto& c : cases) {
    DietProgram p;
    p.io.keyboard.Add(c.keys);
    NameDiet(p.console(), p.diet());
    EXPECT_EQ(p.diet().DietName, c.name) << c.keys;
    // The label shows ten characters of the name: DINNER is padded with four spaces, and a name of
    // twenty is cut to ABCDEFGHIJ here though stored whole.
    EXPECT_EQ(p.console().screen.RowText(1).substr(55),
              "DIETFILE NAME: " + std::string(c.name).substr(0, 10) +
                  std::string(10 - std::min<size_t>(10, std::string(c.name).size()), ' '))
        << c.keys;
    EXPECT_EQ(p.Beeps(), 0u) << c.keys;
  }
}

TEST(NameDiet, RefusesNamesBelowOneAndNamesThatLeaveTheFolderThenAsksAgain) {
  // The first four begin with a character that sorts before '1'; A/B and A\B begin well but hold a
  // separator; two spaces trim to nothing.
  for (const char* typed : {"0X", ".X", "-X", "/X", "A/B", "A\\B", "  "}) {
    DietProgram p;
    p.diet().DietName = "OLD";
    // The refused name, then the field emptied to give up.
    p.io.keyboard.Add(std::string("CtrlY \"") + typed + "\" Enter CtrlY Enter");
    NameDiet(p.console(), p.diet());
    EXPECT_EQ(p.diet().DietName, "OLD") << typed;
    EXPECT_TRUE(p.Showed(22, 23, kInvalid)) << typed;
    // One alert is four beeps, so leaving with the emptied field adds none.
    EXPECT_EQ(p.Beeps(), 4u) << typed;
    EXPECT_EQ(p.io.keyboard.Remaining(), 0u) << typed << ": the question came again";
  }
}

TEST(NameDiet, TheFieldOffersTheNameAndEnterOnAnUnnamedDietIsRefused) {
  // The field starts on the last space of the label, at column 70.
  DietProgram named;
  named.diet().DietName = "DINNER";
  named.io.keyboard.Add("Enter");
  NameDiet(named.console(), named.diet());
  EXPECT_EQ(named.diet().DietName, "DINNER");
  const Screen& asked = named.io.display.all.back();
  EXPECT_EQ(asked.RowText(1).substr(48, 32), " ENTER FOODFILE NAME:DINNER     ");
  EXPECT_EQ(asked.RowText(23).substr(17, 41), " TYPE IN FOODFILE NAME THEN PRESS RETURN ");
  EXPECT_EQ(asked.RowText(25), std::string(56, ' ') + "8NAME  " + std::string(17, ' '));

  DietProgram unnamed;
  unnamed.io.keyboard.Add("Enter CtrlY Enter");
  NameDiet(unnamed.console(), unnamed.diet());
  EXPECT_EQ(unnamed.diet().DietName, std::string(10, ' '));
  EXPECT_TRUE(unnamed.Showed(22, 23, kInvalid));
}

}  // namespace
}  // namespace nutrimap
