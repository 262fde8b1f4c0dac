// The program's standard output: the screen, or a report file or the printer while a
// report is sent there. Text is code page 437; "\n" ends a line.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace console {

extern bool outputIsScreen;

void put(std::string_view text);
void putLine(std::string_view text = {});

// Where put() writes. Files and the printer get UTF-8 text, the same lines the screen
// shows; bells are for the screen only.
void outputToFile(std::FILE* file); // takes the file over
void outputToPrinter();
void outputToScreen();              // closes the file; the printer text stays for the job
std::string takePrinterText();
// Why the last report file could not be written whole (a failed write or close: a full
// disk, an I/O error); empty when it was. Taking it clears it.
std::string takeReportFileError();

} // namespace console
