/*
 * Breaks a text into lines in one pass that steps back to the last space when a line grows too
 * wide. Each line records where it starts in the text, so that a caller can map a line and column
 * back to a text index.
 */
#include "engine/nodes/TextLines.h"

#include "engine/nodes/BaseFont.h"

namespace korvix {

namespace {

bool isTrimmed(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// Start moves with the cut: "  ab " starting at 10 becomes "ab" starting at 12. A blank line ends
// up empty.
void trim(STextLine& line)
{
	size_t first = 0;
	while (first < line.Text.size() && isTrimmed(line.Text[first]))
		++first;
	size_t end = line.Text.size();
	while (end > first && isTrimmed(line.Text[end - 1]))
		--end;
	line.Text = line.Text.substr(first, end - first);
	line.Start += first;
}

} // namespace

std::vector<STextLine> breakTextLines(const std::wstring& text, const STextBreakSettings& settings)
{
	std::vector<STextLine> lines(1);
	const bool wrap = settings.WordWrap && settings.Font;
	float width = 0.f;
	// the text index of the last space and the line length before it; -1: none
	size_t lastSpace = 0;
	long wrapPoint = -1;
	const auto startLine = [&](size_t start) {
		lines.emplace_back();
		lines.back().Start = start;
		width = 0.f;
		wrapPoint = -1;
	};
	for (size_t i = 0; i < text.size(); ++i) {
		const wchar_t c = text[i];
		bool isBreak = false;
		size_t breakEnd = i;
		if (c == L'\r' || c == L'\n') {
			isBreak = true;
			// CR LF is one break
			if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
				breakEnd = i + 1;
		}
		if (wrap) {
			width += (settings.KerningX + settings.Font->getCharDimension(c, false).X) * settings.Scale;
			if (width > settings.Width && wrapPoint >= 0) {
				// back to the space: it goes, the next line starts after it
				lines.back().Text.resize(static_cast<size_t>(wrapPoint) + 1);
				i = lastSpace;
				startLine(i + 1);
				continue;
			}
		}
		if (isBreak) {
			lines.back().EndsInBreak = true;
			i = breakEnd;
			startLine(i + 1);
			continue;
		}
		if (wrap && c == L' ' && !lines.back().Text.empty()) {
			lastSpace = i;
			wrapPoint = static_cast<long>(lines.back().Text.size()) - 1;
		}
		lines.back().Text += c;
	}
	if (settings.Trim)
		for (STextLine& line : lines)
			trim(line);
	return lines;
}

} // namespace korvix
