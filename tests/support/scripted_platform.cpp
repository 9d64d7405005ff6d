#include "scripted_platform.h"

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "ui/cp437.h"
#include "ui/key_names.h"

namespace nutrimap::testing {

std::string KeyText(const std::string& name) {
  if (const auto key = KeyNamed(name)) return KeyTextOf(*key);
  // Click@5, DoubleClick@5: the mouse on screen row 5.
  for (const auto& [prefix, doubleClick] : {std::pair{"Click@", false}, {"DoubleClick@", true}})
    if (name.starts_with(prefix))
      return ClickTextOf({std::stoi(name.substr(std::strlen(prefix))), doubleClick});
  std::string cp437 = Utf8ToCp437(name);
  if (cp437.size() == 1) return cp437;
  throw std::invalid_argument("unknown key name: " + name);
}

std::string ReadableKey(const std::string& keyText) {
  if (const auto key = NamedKeyOf(keyText)) return std::string(KeyName(*key));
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
