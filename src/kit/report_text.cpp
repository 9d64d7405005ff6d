// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The text layout of a report, for a terminal of 80 columns: tables with their columns
// aligned; a description too long for its column folds onto the next lines at a space, and
// a table too wide folds its value columns into blocks one under the other, each repeating
// the key columns. Nothing is ever cut in the middle of a cell but a word wider than its
// whole column.
#include <algorithm>

#include "base/counted.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "kit/report_layout.h"

namespace nutrimap::kit {
namespace {

constexpr size_t kWidth = 80;
constexpr size_t kGap = 2;
constexpr size_t kNarrowestFold = 20;

struct Column {
  std::string head;
  bool right = true;
  bool folds = false;  // a text that continues on the next lines rather than widen the table
};

struct Table {
  std::vector<Column> columns;
  size_t keys = 1;  // the first columns, repeated in every block
  std::vector<std::vector<std::string>> rows;
};

// Characters, not bytes: every character a diet holds takes one cell.
size_t Cells(std::string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `cells` characters of a UTF-8 text, as bytes.
size_t BytesOf(std::string_view text, size_t cells) {
  size_t i = 0;
  for (size_t seen = 0; i < text.size(); ++i) {
    if ((text[i] & 0xC0) != 0x80 && seen++ == cells) break;
  }
  return i;
}

// A text in lines of at most `width` characters, broken after a space.
std::vector<std::string> Folded(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  while (Cells(text) > width) {
    const size_t limit = BytesOf(text, width);
    size_t cut = text.rfind(' ', limit);
    const size_t next = cut == std::string_view::npos || cut == 0 ? limit : cut + 1;
    if (cut == std::string_view::npos || cut == 0) cut = limit;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(next);
  }
  lines.emplace_back(text);
  return lines;
}

std::string Padded(const std::string& text, size_t width, bool right) {
  const std::string pad(width > Cells(text) ? width - Cells(text) : 0, ' ');
  return right ? pad + text : text + pad;
}

void EndLine(std::string& out, std::string_view line) {
  out += TrimmedRight(line);
  out += '\n';
}

void LayOutBlock(std::string& out, const Table& table, const std::vector<size_t>& shown,
                 const std::vector<size_t>& widths) {
  std::string head;
  for (size_t c : shown) {
    if (!head.empty()) head += std::string(kGap, ' ');
    head += Padded(table.columns[c].head, widths[c], table.columns[c].right);
  }
  EndLine(out, head);
  for (const std::vector<std::string>& row : table.rows) {
    std::vector<std::vector<std::string>> cells;
    size_t height = 1;
    for (size_t c : shown) {
      cells.push_back(table.columns[c].folds ? Folded(row[c], widths[c])
                                             : std::vector<std::string>{row[c]});
      height = std::max(height, cells.back().size());
    }
    for (size_t n = 0; n < height; ++n) {
      std::string line;
      for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) line += std::string(kGap, ' ');
        const Column& column = table.columns[shown[i]];
        line += Padded(n < cells[i].size() ? cells[i][n] : "", widths[shown[i]], column.right);
      }
      EndLine(out, line);
    }
  }
}

// Each column as wide as its widest cell; a folding column takes what the others leave.
std::string LayOut(const Table& table) {
  std::vector<size_t> widths(table.columns.size());
  for (size_t c = 0; c < table.columns.size(); ++c) {
    widths[c] = Cells(table.columns[c].head);
    for (const auto& row : table.rows) widths[c] = std::max(widths[c], Cells(row[c]));
  }
  size_t keyWidth = 0;
  for (size_t c = 0; c < table.keys; ++c) keyWidth += widths[c] + kGap;
  size_t valueWidth = 0;
  for (size_t c = table.keys; c < table.columns.size(); ++c) valueWidth += widths[c] + kGap;
  for (size_t c = 0; c < table.keys; ++c) {
    if (!table.columns[c].folds) continue;
    // Every column counts its gap after it; the line's last gap is not printed.
    const size_t others = keyWidth - widths[c] + valueWidth;
    const size_t room = kWidth + kGap > others ? kWidth + kGap - others : 0;
    widths[c] = std::min(widths[c], std::max(room, kNarrowestFold));
    keyWidth = others - valueWidth + widths[c];
  }
  std::string out;
  std::vector<size_t> shown;
  size_t used = keyWidth;
  const auto flush = [&] {
    std::vector<size_t> block;
    for (size_t c = 0; c < table.keys; ++c) block.push_back(c);
    block.insert(block.end(), shown.begin(), shown.end());
    if (!out.empty()) out += "\n";
    LayOutBlock(out, table, block, widths);
    shown.clear();
    used = keyWidth;
  };
  for (size_t c = table.keys; c < table.columns.size(); ++c) {
    if (!shown.empty() && used + widths[c] > kWidth) flush();
    shown.push_back(c);
    used += widths[c] + kGap;
  }
  flush();
  return out;
}

// A paragraph folded to the width at its spaces.
std::string Paragraph(std::string_view text) {
  std::string out;
  for (const std::string& line : Folded(text, kWidth)) EndLine(out, line);
  return out;
}

std::string Underlined(const std::string& text, char rule) {
  return text + "\n" + std::string(Cells(text), rule) + "\n";
}

constexpr std::array<std::string_view, 3> kShareRowLabels = {"% ENERGY CARB", "% ENERGY FAT",
                                                             "% ENERGY PROTEIN"};
constexpr std::array<std::string_view, 5> kTargetRowLabels = {
    "% TARGET KCAL", "% TARGET FIBRE", "% TARGET CARB", "% TARGET FAT", "% TARGET PROTEIN"};

std::string DashIfEmpty(const std::string& cell) {
  return cell.empty() ? "-" : cell;
}

// A total in a table's cell: the number, "+" after it when some lines do not know it (the
// whole is at least as much), "?" when none does.
std::string TotalCell(const NutrientStanding& standing, int lines) {
  if (lines > 0 && standing.amount.unknownLines >= lines) return "?";
  return ThousandthsText(standing.amount.total) + (standing.amount.unknownLines > 0 ? "+" : "");
}

std::string LinesTable(const DietReport& diet) {
  Table table;
  table.columns = {{"QTY"}, {"FOOD", false, true}};
  for (std::string_view label : kValueLabels) table.columns.push_back({std::string(label)});
  table.keys = 2;
  for (const ReportLine& line : diet.lines) {
    std::vector<std::string> row = {QuantityText(line), line.description};
    const auto products = ProductTexts(line, false);
    row.insert(row.end(), products.begin(), products.begin() + kFoodValueCount);
    table.rows.push_back(row);
  }
  std::vector<std::string> totals = {"", "TOTALS"};
  for (size_t k = 0; k < kFoodValueCount; ++k)
    totals.push_back(ThousandthsText(diet.analysis.totals[k]));
  table.rows.push_back(totals);
  return LayOut(table);
}

// A goal as short as a terminal's table needs: "min 30", "max 120", "1800-2400".
std::string ShortGoalText(const Goal& goal) {
  if (goal.floor && goal.ceiling)
    return ThousandthsText(*goal.floor) + "-" + ThousandthsText(*goal.ceiling);
  if (goal.floor) return "min " + ThousandthsText(*goal.floor);
  if (goal.ceiling) return "max " + ThousandthsText(*goal.ceiling);
  return "";
}

// A nutrient's name in a sentence: "vitamin b12", "saturated fat".
std::string NameOf(size_t k) {
  std::string name(kGoalNutrients[k].name);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// Each nutrient against its goal and Daily Value; then the totals some lines do not know
// and the nutrients none does.
std::string GoalsTable(const TotalsAnalysis& analysis, bool nutrients) {
  Table table;
  table.columns = {{"", false}, {"GOAL"}, {"TOTAL"}, {"% GOAL"}, {"% DV"}, {"STANDING", false}};
  std::string partial;
  std::string unknown;
  for (size_t k = 0; k < kGoalNutrientCount; ++k) {
    if (!Shown(k, nutrients)) continue;
    const NutrientStanding& n = analysis.nutrients[k];
    table.rows.push_back(
        {NutrientLabel(k), DashIfEmpty(ShortGoalText(n.goal)), TotalCell(n, analysis.lines),
         DashIfEmpty(n.percentOfTarget ? TenthsText(*n.percentOfTarget) : ""),
         DashIfEmpty(n.percentOfDailyValue ? TenthsText(*n.percentOfDailyValue) : ""),
         StandingText(n)});
    if (analysis.lines > 0 && n.amount.unknownLines >= analysis.lines)
      unknown += (unknown.empty() ? "" : ", ") + NameOf(k);
    else if (n.amount.unknownLines > 0)
      partial += (partial.empty() ? "" : "; ") + NameOf(k) + " " + AmountText(n) + " " +
                 std::string(kGoalNutrients[k].unit) + ": " + UnknownText(n, analysis.lines);
  }
  std::string out = LayOut(table);
  if (!partial.empty()) out += Paragraph("+ partial: " + partial + ".");
  if (!unknown.empty())
    out += Paragraph("? not known, no line's food has a value: " + unknown + ".");
  return out;
}

std::string SourceLine(const DietReport& diet, const DietSource& source) {
  return diet.name + ": " + source.file + ", saved " + source.saved + ", foods from " +
         source.foods + (source.nutrients.empty() ? "" : ", nutrients from " + source.nutrients);
}

// The diets side by side, with their sum and mean, in blocks as wide as the terminal: the
// totals, the energy split, fibre per 1,000 kcal and the percentages of the targets, one row
// each. A block is laid out once it is full, so only its diets are held.
class TextReport : public ReportLayout {
 public:
  int OverviewPasses() const override { return 1; }

  void Begin(const ReportSummary& summary, const Sink& out) override {
    summary_ = summary;
    std::string text = Underlined(ReportTitle(summary), '=');
    if (!summary.heading.client.empty()) text += Paragraph("For: " + summary.heading.client);
    if (!summary.heading.title.empty() && summary.diets > 1)
      text += Paragraph(Counted(summary.diets, "diet", "diets") + ", " + summary.first + " to " +
                        summary.last + ".");
    text += Paragraph("Goals: " + summary.heading.goals + "; " + std::string(kEnergyScaledNote) +
                      ". GOAL: min a floor, max a ceiling, 1800-2200 both.");
    if (summary.diets > 1)
      text += "\n" + Underlined(Counted(summary.diets, "diet", "diets") + " side by side", '-');
    out(text);
    labels_.clear();
    for (size_t k = 0; k < kGoalNutrientCount; ++k)
      if (Shown(k, summary.nutrients)) labels_.push_back(NutrientLabel(k));
    for (std::string_view label : kShareRowLabels) labels_.emplace_back(label);
    labels_.emplace_back("FIBRE G/1000 KCAL");
    for (std::string_view label : kTargetRowLabels) labels_.emplace_back(label);
    keyWidth_ = 0;
    for (const std::string& label : labels_) keyWidth_ = std::max(keyWidth_, Cells(label));
    used_ = keyWidth_ + kGap;
  }

  void Overview(int, const DietReport& diet, const Sink& out) override {
    AddColumn(diet.name, diet.analysis, out);
  }

  void EndOverviewPass(int, const Sink& out) override {
    AddColumn("SUM", summary_.sum, out);
    AddColumn("MEAN", summary_.mean, out);
    Flush(out);
    out(Paragraph("% ENERGY: " + std::string(kSplitNote) +
                  ". + partial: some lines' foods "
                  "have no value; ? not known. SUM against the goals times " +
                  std::to_string(summary_.diets) + "."));
  }

  void Section(const DietReport& diet, const DietSource& source, const Sink& out) override {
    std::string text = "\n" + Underlined(diet.name, '-');
    text += Paragraph(SourceLine(diet, source));
    text += LinesTable(diet) + "\n";
    text += Paragraph(SplitSentence(diet.analysis));
    text += Paragraph(FibreSentence(diet.analysis)) + "\n";
    text += GoalsTable(diet.analysis, summary_.nutrients);
    out(text);
  }

  void End(const Sink&) override {}

 private:
  void AddColumn(const std::string& name, const TotalsAnalysis& a, const Sink& out) {
    std::vector<std::string> cells;
    for (size_t k = 0; k < kGoalNutrientCount; ++k)
      if (Shown(k, summary_.nutrients)) cells.push_back(TotalCell(a.nutrients[k], a.lines));
    for (size_t k = 0; k < 3; ++k)
      cells.push_back(DashIfEmpty(a.energyShare[k] ? TenthsText(*a.energyShare[k]) : ""));
    cells.push_back(DashIfEmpty(a.fibrePer1000Kcal ? TenthsText(*a.fibrePer1000Kcal) : ""));
    for (size_t k = 0; k < 5; ++k)
      cells.push_back(DashIfEmpty(a.percentOfTarget[k] ? TenthsText(*a.percentOfTarget[k]) : ""));
    size_t width = Cells(name);
    for (const std::string& cell : cells) width = std::max(width, Cells(cell));
    if (!names_.empty() && used_ + width > kWidth) Flush(out);
    names_.push_back(name);
    columns_.push_back(std::move(cells));
    used_ += width + kGap;
  }

  void Flush(const Sink& out) {
    if (names_.empty()) return;
    Table table;
    table.columns = {{"", false}};
    for (const std::string& name : names_) table.columns.push_back({name});
    for (size_t r = 0; r < labels_.size(); ++r) {
      std::vector<std::string> row = {labels_[r]};
      for (const auto& column : columns_) row.push_back(column[r]);
      table.rows.push_back(std::move(row));
    }
    out((blocks_++ > 0 ? "\n" : "") + LayOut(table));
    names_.clear();
    columns_.clear();
    used_ = keyWidth_ + kGap;
  }

  ReportSummary summary_;
  std::vector<std::string> labels_;
  size_t keyWidth_ = 0;
  size_t used_ = 0;
  int blocks_ = 0;
  std::vector<std::string> names_;
  std::vector<std::vector<std::string>> columns_;
};

}  // namespace

std::unique_ptr<ReportLayout> TextLayout() {
  return std::make_unique<TextReport>();
}

}  // namespace nutrimap::kit
