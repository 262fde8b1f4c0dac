// Sending a report, after the screen, to the printer or a report file; its pages.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "astro/calendar.hpp"

namespace console {

extern int16_t pageLines;
extern std::string reportFileName;
extern bool reportFileSet;

void chooseOutput();
void endOutput();
void toPrinter();
// `typed` is the start of the name, already typed at an earlier question.
void askFileName(std::string_view typed = {});
void openReportFile(std::string& name, std::string_view typed = {});
void appendToReportFile();
void backToScreen();
void forgetReportFile();
bool fileExists(const std::string& name);
bool fileCreatable(const std::string& name);
uint8_t printerStatus(int port);
bool printerReady(int port);
void startReport();
void countLines(int n);
void pageHeading();
void timeLine(double timeOfDay);
void dateLine(const astro::CalDate& date);
void dayTimeLine(double dayNumber);
void dayDateLine(double dayNumber);

} // namespace console
