// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "scripted_platform.h"

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "base/cp437.h"
#include "base/key_names.h"

namespace nutrimap::testing {

// Turns key scripts into a queue of input and hands it out entry by entry. ParseKeyScript splits a
// script into entries, trying each bare word as a mouse event through ClickNamed before KeyText
// looks it up as a key, and Add appends them to the keyboard's queue. WaitInput and PollInput both
// draw from the front of that queue through Take, which logs the text and turns mouse gaps into
// times. Wait and Poll narrow those two to keys.
std::string KeyText(const std::string& name) {
  if (const auto key = KeyNamed(name)) return KeyTextOf(*key);
  std::string cp437 = Utf8ToCp437(name);
  // Counted after conversion: é is two bytes in UTF-8 but one in CP437, so it passes as a single
  // key.
  if (cp437.size() == 1) return cp437;
  throw std::invalid_argument("unknown key name: " + name);
}

std::string ReadableKey(const std::string& keyText) {
  if (const auto key = NamedKeyOf(keyText)) return std::string(KeyName(*key));
  return "\"" + Cp437ToUtf8(keyText) + "\"";
}

namespace {

// Click@5, DoubleClick@5 and Click@25,17: a left press, its time the gap after the last one;
// Release@5: the left button let go;
// Wheel@Up and Wheel@Down: the wheel over row 10.
std::optional<MouseEvent> ClickNamed(const std::string& name) {
  if (name == "Wheel@Up" || name == "Wheel@Down")
    return MouseEvent{name == "Wheel@Up" ? 64 : 65, true, 10, 10, std::chrono::milliseconds(1000)};
  for (const auto& [prefix, gap] :
       {std::pair{"Click@", 1000}, {"DoubleClick@", 100}, {"Release@", 10}})
    if (name.starts_with(prefix)) {
      const std::string place = name.substr(std::strlen(prefix));
      const size_t comma = place.find(',');
      // For Click@25,17 the comma is at 2, giving row 25 and column 17; without one, substr takes
      // the whole place and column 10 stands.
      MouseEvent click{.row = std::stoi(place.substr(0, comma)), .column = 10};
      if (comma != std::string::npos) click.column = std::stoi(place.substr(comma + 1));
      // Only a gap so far; Take adds it to the running time.
      click.at = std::chrono::milliseconds(gap);
      click.press = std::strcmp(prefix, "Release@") != 0;
      return click;
    }
  return std::nullopt;
}

}  // namespace

std::vector<ScriptedKey> ParseKeyScript(const std::string& script) {
  std::vector<ScriptedKey> keys;
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] == ' ' || script[i] == '\n' || script[i] == '\t') {
      ++i;
      continue;
    }
    bool ahead = false;
    if (script[i] == '+') {
      ahead = true;
      ++i;
    }
    // Tested before the word split, since pasted text may hold spaces.
    if (script.compare(i, 6, "Paste\"") == 0) {
      const size_t close = script.find('"', i + 6);
      if (close == std::string::npos) throw std::invalid_argument("unclosed paste in key script");
      keys.push_back({Utf8ToCp437(script.substr(i + 6, close - i - 6)), ahead, std::nullopt, true});
      i = close + 1;
      continue;
    }
    if (i < script.size() && script[i] == '"') {
      const size_t close = script.find('"', i + 1);
      if (close == std::string::npos) throw std::invalid_argument("unclosed text in key script");
      // Converted whole, then split, so a multi-byte character stays one key; a leading + marks
      // each of them typed ahead.
      for (char c : Utf8ToCp437(script.substr(i + 1, close - i - 1)))
        keys.push_back({std::string(1, c), ahead, std::nullopt, false});
      i = close + 1;
      continue;
    }
    const size_t end = script.find_first_of(" \n\t", i);
    const std::string word = script.substr(i, end == std::string::npos ? end : end - i);
    if (const auto click = ClickNamed(word))
      keys.push_back({word, ahead, click, false});
    else
      keys.push_back({KeyText(word), ahead, std::nullopt, false});
    i = end == std::string::npos ? script.size() : end;
  }
  return keys;
}

Platform ScriptedPlatform::With(const StandIns& standIns) {
  return Platform{
      standIns.display ? *standIns.display : display,
      standIns.keyboard ? *standIns.keyboard : keyboard,
      standIns.speaker ? *standIns.speaker : speaker,
      standIns.clock ? *standIns.clock : clock,
      standIns.printer ? *standIns.printer : printer,
  };
}

void ScriptedKeyboard::Add(const std::string& script) {
  for (auto& key : ParseKeyScript(script)) keys_.push_back(std::move(key));
}

// The queue must not be empty; both callers check first.
Input ScriptedKeyboard::Take() {
  ScriptedKey key = std::move(keys_.front());
  keys_.pop_front();
  // Copied before the returns below move the text away.
  taken.push_back(key.text);
  if (key.paste) return {Input::Kind::Paste, std::move(key.text), {}};
  if (!key.click) return {Input::Kind::Key, std::move(key.text), {}};
  // Click@5 DoubleClick@5 from a fresh keyboard gives 1000 ms, then 1100 ms; keys and pastes leave
  // the time alone.
  now_ += key.click->at;
  key.click->at = now_;
  return {Input::Kind::Mouse, {}, *key.click};
}

Input ScriptedKeyboard::WaitInput() {
  if (keys_.empty()) throw ScriptExhausted{};
  return Take();
}

std::optional<Input> ScriptedKeyboard::PollInput() {
  // Only the front counts: in "a +b", b stays out of reach until a wait takes a.
  if (keys_.empty() || !keys_.front().typedAhead) return std::nullopt;
  return Take();
}

std::string ScriptedKeyboard::Wait() {
  Input input = WaitInput();
  // By now the entry has left the queue and is in taken.
  if (input.kind != Input::Kind::Key) throw ScriptExhausted{};
  return std::move(input.text);
}

std::optional<std::string> ScriptedKeyboard::Poll() {
  auto input = PollInput();
  if (!input) return std::nullopt;
  if (input->kind != Input::Kind::Key) throw ScriptExhausted{};
  return std::move(input->text);
}

}  // namespace nutrimap::testing
