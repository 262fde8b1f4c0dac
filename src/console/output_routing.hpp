// Sending a report, after the screen, to the printer or a report file; its pages.
#pragma once
#include <cstdint>
#include <string>

#include "astro/calendar.hpp"

namespace console {

extern int16_t pageLines;
extern std::string reportFileName;
extern bool reportFileSet;

// A message on row 25 that leaves the cursor where it was, whatever the report output.
void showOnBottomRow(const std::string& message);

void chooseOutput();
void endOutput();
void toPrinter();
void askFileName();
void openReportFile(std::string& name);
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
