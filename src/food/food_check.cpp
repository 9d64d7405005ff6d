// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "base/char_sets.h"
#include "base/cp437.h"
#include "base/number_text.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "food/food_portion.h"
#include "food/food_record.h"
#include "platform/plain_file.h"

namespace nutrimap {

namespace {

// Whole kcal of a value worked out from the columns.
std::string Kcal(double kcal) {
  return std::to_string(std::lround(kcal));
}

std::string CharacterShown(char c) {
  const auto code = static_cast<uint8_t>(c);
  if (code < 32 || code == 127) return "a control character (code " + std::to_string(code) + ")";
  return "'" + Cp437ToUtf8(std::string(1, c)) + "' (code " + std::to_string(code) + ")";
}

std::string Named(std::string_view description) {
  return std::string(TrimmedRight(description));
}

// What one record holds that the program would not write itself.
void CheckRecord(long n, std::string_view record, std::vector<CheckFinding>& findings) {
  const std::string_view description = DescriptionOf(record);
  const std::string named = Named(description);
  for (char c : description) {
    if (LetterChars.find(c) == std::string_view::npos &&
        DigitChars.find(c) == std::string_view::npos) {
      findings.push_back(
          {n, named, "its description holds a character no one can type: " + CharacterShown(c)});
      break;
    }
  }
  if (description.front() == ' ')
    findings.push_back({n, named, "its description begins with a space"});
  for (size_t k = 0; k < kFoodColumns.size(); ++k) {
    const ColumnSpan span = SpanOf(kFoodColumns[k]);
    const std::string field(FieldOf(record, kFoodColumns[k]));
    const bool separated = record[static_cast<size_t>(span.start - 2)] == ' ';
    const bool decimal = kFoodColumns[k] != FoodColumn::Energy;
    const bool digitsOnly =
        field.find_first_not_of(decimal ? " .0123456789" : " 0123456789") == std::string::npos;
    if (!separated || !digitsOnly || NormalisedNumberText(field, span.width) != field)
      findings.push_back({n, named,
                          "its " + std::string(kFoodColumnNames[k]) + " column holds \"" +
                              Cp437ToUtf8(field) + "\", not a value as NUTRIMAP writes it"});
  }
  if (std::string energy = EnergyFinding(std::string(record)); !energy.empty())
    findings.push_back({n, named, energy});
}

// The text that names the food without its portion: "FLOUR" of "FLOUR (1 CUP, 125G)".
std::string FoodText(std::string_view description) {
  return std::string(WithoutPortion(description));
}

bool SortsBefore(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

// A column's value as the totals read it.
double ValueOf(const std::string& record, FoodColumn column) {
  return static_cast<double>(ReadThousandths(FieldOf(record, column))) / 1000;
}

}  // namespace

std::string EnergyFinding(const std::string& record) {
  const double kcal = ValueOf(record, FoodColumn::Energy);
  const double estimate = 4 * ValueOf(record, FoodColumn::Carbohydrate) +
                          9 * ValueOf(record, FoodColumn::Fat) +
                          4 * ValueOf(record, FoodColumn::Protein);
  const double off = std::fabs(estimate - kcal);
  if (off <= kEnergySlack || off * 100 <= kcal * kEnergyPercent) return {};
  std::string what = Kcal(kcal) + " kcal, but its protein, carbohydrate and fat give " +
                     Kcal(estimate) + " kcal at 4, 4 and 9 kcal a gram";
  if (kcal > 0) what += " (" + Kcal(off * 100 / kcal) + "% off)";
  return what;
}

FoodCheck CheckFoodFile(const std::string& path) {
  std::string refusal;
  const int fd = OpenPlainFile(path, refusal);
  if (fd < 0) throw FoodFileError(path + ": " + refusal);
  FoodCheck out;
  std::vector<CheckFinding> findings;
  std::unordered_map<std::string, std::pair<long, std::string>> foodTexts;
  std::string previous;
  long records = 0;
  long markers = 0;  // the markers read since the last food
  long firstMarker = 0;
  std::string buffer(kRecordLength * 512, '\0');
  std::string pending;  // a record read only in part so far
  off_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      throw FoodFileError(path + ": " + std::strerror(error));
    }
    if (got == 0) break;
    at += got;
    pending.append(buffer.data(), static_cast<size_t>(got));
    size_t used = 0;
    for (; used + kRecordLength <= pending.size(); used += kRecordLength) {
      const std::string_view record(pending.data() + used, kRecordLength);
      ++records;
      if (record == EndMarker) {
        if (markers++ == 0) firstMarker = records;
        continue;
      }
      if (markers > 0)
        findings.push_back({firstMarker, "", "an end-of-data marker stands among the foods"});
      markers = 0;
      CheckRecord(records, record, findings);
      if (!previous.empty() && SortsBefore(record, previous))
        findings.push_back({records, Named(DescriptionOf(record)),
                            "sorts before record " + std::to_string(records - 1) +
                                ": the foods are out of order, which F9 and F2 rely on"});
      previous = record;
      const std::string text = FoodText(DescriptionOf(record));
      const auto [same, fresh] =
          foodTexts.emplace(text, std::pair(records, std::string(DescriptionOf(record))));
      // Two portions of one food are the user's own choice where each carries its weight
      // ("(1 CUP, 125G)" beside "(40G)"); a portion without one leaves nothing to tell them by.
      const bool identical = !fresh && same->second.second == DescriptionOf(record);
      const bool weightless =
          !fresh && (!PortionOf(DescriptionOf(record)) || !PortionOf(same->second.second));
      if (identical || weightless)
        findings.push_back({records, Named(DescriptionOf(record)),
                            (identical ? "has the same description as record "
                                       : "differs only in its portion from record ") +
                                std::to_string(same->second.first)});
    }
    pending.erase(0, used);
  }
  ::close(fd);
  out.foods = records - markers;
  if (!pending.empty())
    findings.push_back({0, "",
                        "the file ends with " + std::to_string(pending.size()) +
                            " bytes that make no whole record"});
  if (markers == 0)
    findings.push_back({0, "",
                        "the file does not end with the end-of-data marker: NUTRIMAP "
                        "will not open it"});
  else if (out.foods == 0)
    findings.push_back({0, "", "the file holds no food: NUTRIMAP will not open it"});
  if (out.foods > kListReach)
    findings.push_back({kListReach + 1, "",
                        "this food and the " + std::to_string(out.foods - kListReach - 1) +
                            " after it lie past the list's reach (" + ListReachText() + " foods)"});
  // The file's order: a finding about a record stands with it, the file's own at the end.
  std::stable_sort(
      findings.begin(), findings.end(), [](const CheckFinding& a, const CheckFinding& b) {
        return (a.record == 0 ? LONG_MAX : a.record) < (b.record == 0 ? LONG_MAX : b.record);
      });
  out.findings = std::move(findings);
  return out;
}

}  // namespace nutrimap
