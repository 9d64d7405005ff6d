// The text layout of a report, for a terminal of 80 columns: tables with their columns
// aligned; a description too long for its column folds onto the next lines at a space, and
// a table too wide folds its value columns into blocks one under the other, each repeating
// the key columns. Nothing is ever cut in the middle of a cell but a word wider than its
// whole column.
#include <algorithm>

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

void EndLine(std::string& out, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line + "\n";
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

const ValueRow& RowNamed(const std::vector<ValueRow>& rows, std::string_view name) {
  return *std::find_if(rows.begin(), rows.end(), [&](const ValueRow& r) { return r.row == name; });
}

std::string LinesTable(const DietReport& diet) {
  Table table;
  table.columns = {{"QTY"}, {"FOOD", false, true}};
  for (std::string_view label : kValueLabels) table.columns.push_back({std::string(label)});
  table.keys = 2;
  for (const ReportLine& line : diet.lines) {
    std::vector<std::string> row = {QuantityText(line), line.description};
    for (const std::string& cell : ProductTexts(line)) row.push_back(cell);
    table.rows.push_back(row);
  }
  std::vector<std::string> totals = {"", "TOTALS"};
  const std::vector<ValueRow> rows = AnalysisRows(diet.analysis);
  for (const std::string& cell : RowNamed(rows, "total").cells) totals.push_back(cell);
  table.rows.push_back(totals);
  return LayOut(table);
}

std::string GoalsTable(const TotalsAnalysis& analysis) {
  const std::vector<ValueRow> rows = AnalysisRows(analysis);
  Table table;
  table.columns = {{"", false}, {"TARGET"}, {"TOTAL"}, {"% OF TARGET"}, {"REMAINS"}};
  for (size_t k = 0; k < kValueLabels.size(); ++k) {
    std::vector<std::string> row = {std::string(kValueLabels[k])};
    for (std::string_view name : {"target", "total", "% of target", "remains"}) {
      const std::string& cell = RowNamed(rows, name).cells[k];
      row.push_back(cell.empty() ? "-" : cell);
    }
    table.rows.push_back(row);
  }
  return LayOut(table);
}

// The diets side by side, with their sum and mean: the totals, the energy split, fibre per
// 1,000 kcal and the percentages of the targets, one row each.
std::string SideBySide(const Report& report) {
  Table table;
  table.columns = {{"", false}};
  std::vector<std::vector<ValueRow>> columns;
  for (const DietReport& diet : report.diets) {
    table.columns.push_back({diet.name});
    columns.push_back(AnalysisRows(diet.analysis));
  }
  table.columns.push_back({"SUM"});
  columns.push_back(AnalysisRows(report.sum));
  table.columns.push_back({"MEAN"});
  columns.push_back(AnalysisRows(report.mean));
  const auto add = [&](const std::string& label, std::string_view name, size_t k) {
    std::vector<std::string> row = {label};
    for (const auto& column : columns) {
      const std::string& cell = RowNamed(column, name).cells[k];
      row.push_back(cell.empty() ? "-" : cell);
    }
    table.rows.push_back(row);
  };
  for (size_t k = 0; k < 5; ++k) add(std::string(kValueLabels[k]), "total", k);
  for (size_t k = 0; k < 3; ++k) add(std::string(kShareRowLabels[k]), "energy %", k + 2);
  add("FIBRE G/1000 KCAL", "fibre g per 1000 kcal", 1);
  for (size_t k = 0; k < 5; ++k) add(std::string(kTargetRowLabels[k]), "% of target", k);
  return LayOut(table);
}

std::string SourceLine(const DietReport& diet, const DietSource& source) {
  return diet.name + ": " + source.file + ", saved " + source.saved + ", foods from " +
         source.foods;
}

}  // namespace

std::string ReportText(const ReportPage& page) {
  const Report& report = page.report;
  std::string out = Underlined(ReportTitle(report), '=');
  for (size_t d = 0; d < report.diets.size(); ++d)
    out += Paragraph(SourceLine(report.diets[d], page.sources[d]));
  out += Paragraph("Goals: " + page.goals + ".");
  if (report.diets.size() > 1) {
    out += "\n" + Underlined(std::to_string(report.diets.size()) + " diets side by side", '-');
    out += SideBySide(report);
    out += Paragraph("% ENERGY: " + std::string(kSplitNote) + ".");
  }
  for (const DietReport& diet : report.diets) {
    out += "\n" + Underlined(diet.name, '-');
    out += LinesTable(diet) + "\n";
    out += Paragraph(SplitSentence(diet.analysis));
    out += Paragraph(FibreSentence(diet.analysis)) + "\n";
    out += GoalsTable(diet.analysis);
  }
  return out;
}

}  // namespace nutrimap::kit
