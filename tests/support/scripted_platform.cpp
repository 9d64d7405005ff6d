#include "scripted_platform.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "ui/cp437.h"
#include "ui/key_code.h"

namespace nutrimap::testing {
namespace {

const std::map<std::string, std::string>& Names() {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> n;
    for (int k = 1; k <= 10; ++k) n["F" + std::to_string(k)] = ExtendedKeyText(58 + k);
    n["Home"] = ExtendedKeyText(71);
    n["Up"] = ExtendedKeyText(72);
    n["PgUp"] = ExtendedKeyText(73);
    n["Left"] = ExtendedKeyText(75);
    n["Right"] = ExtendedKeyText(77);
    n["End"] = ExtendedKeyText(79);
    n["Down"] = ExtendedKeyText(80);
    n["PgDn"] = ExtendedKeyText(81);
    n["Ins"] = ExtendedKeyText(82);
    n["Del"] = ExtendedKeyText(83);
    n["ShiftTab"] = ExtendedKeyText(15);
    n["Enter"] = "\r";
    n["Backspace"] = "\b";
    n["Tab"] = "\t";
    n["Esc"] = "\x1b";
    n["CtrlC"] = "\x03";
    n["CtrlY"] = "\x19";
    n["Space"] = " ";
    return n;
  }();
  return names;
}

}  // namespace

std::string KeyText(const std::string& name) {
  const auto& names = Names();
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  const std::string cp437 = Utf8ToCp437(name);
  if (cp437.size() == 1) return cp437;
  throw std::invalid_argument("unknown key name: " + name);
}

std::string KeyName(const std::string& keyText) {
  for (const auto& [name, text] : Names())
    if (text == keyText) return name;
  return "\"" + Cp437ToUtf8(keyText) + "\"";
}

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
    if (i < script.size() && script[i] == '"') {
      const size_t close = script.find('"', i + 1);
      if (close == std::string::npos) throw std::invalid_argument("unclosed text in key script");
      for (char c : Utf8ToCp437(script.substr(i + 1, close - i - 1)))
        keys.push_back({std::string(1, c), ahead});
      i = close + 1;
      continue;
    }
    const size_t end = script.find_first_of(" \n\t", i);
    const std::string word = script.substr(i, end == std::string::npos ? end : end - i);
    keys.push_back({KeyText(word), ahead});
    i = end == std::string::npos ? script.size() : end;
  }
  return keys;
}

void ScriptedKeyboard::Add(const std::string& script) {
  for (auto& key : ParseKeyScript(script)) keys_.push_back(std::move(key));
}

std::string ScriptedKeyboard::Wait() {
  if (keys_.empty()) throw ScriptExhausted{};
  std::string text = keys_.front().text;
  keys_.pop_front();
  taken.push_back(text);
  return text;
}

std::optional<std::string> ScriptedKeyboard::Poll() {
  if (keys_.empty() || !keys_.front().typedAhead) return std::nullopt;
  std::string text = keys_.front().text;
  keys_.pop_front();
  taken.push_back(text);
  return text;
}

}  // namespace nutrimap::testing
