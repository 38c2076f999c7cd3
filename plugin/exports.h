// The exported functions of Stats.dll with the argument lists the host
// calls them with (C calling convention). Also declared for the native
// build, where tests and fuzz targets drive them as the host would.
#ifndef STATS_PLUGIN_EXPORTS_H_
#define STATS_PLUGIN_EXPORTS_H_

#if defined(_WIN32)
// Empty outside Windows, so the native build compiles the same declarations.
#define STATS_CDECL __cdecl
#else
#define STATS_CDECL
#endif

// A pointer to the host's 12-byte date-time value.
typedef const void* StatsDateTime;
// A NUL-terminated text owned by the host. The exports read a null one as empty.
typedef const char* StatsText;

#ifdef __cplusplus
extern "C" {
#endif

// Only cabrillo_requested and my_call are read; the result is always 1.
int STATS_CDECL ResetStats0(StatsText, int cabrillo_requested,
                            StatsText my_call, StatsDateTime, StatsDateTime,
                            StatsText, StatsText, StatsText, StatsText,
                            StatsText, StatsText, StatsText, StatsText,
                            StatsText, StatsText, int, int, int, double,
                            double, StatsText, StatsText, StatsText);

// Returns 1 when the QSO is stored, 0 when it is refused or anything throws.
int STATS_CDECL AddData0(
    StatsText my_call, StatsText call, StatsDateTime time, StatsDateTime,
    StatsDateTime, StatsDateTime, unsigned int, unsigned int freq_hz,
    StatsText mode, StatsText rst_sent, StatsText rst_rcvd,
    StatsText exch_sent, StatsText exch_rcvd, StatsText, StatsText, StatsText,
    StatsText, StatsText, StatsText, StatsText, StatsText, StatsText,
    StatsText prefix, int, int, int, double, double, StatsText,
    StatsText extra, StatsText, StatsText band, StatsText);

// Declared with AddData0's argument list, though only call, mode, both exchanges and band are
// read.
int STATS_CDECL RemoveData0(
    StatsText my_call, StatsText call, StatsDateTime time, StatsDateTime,
    StatsDateTime, StatsDateTime, unsigned int, unsigned int freq_hz,
    StatsText mode, StatsText rst_sent, StatsText rst_rcvd,
    StatsText exch_sent, StatsText exch_rcvd, StatsText, StatsText, StatsText,
    StatsText, StatsText, StatsText, StatsText, StatsText, StatsText,
    StatsText prefix, int, int, int, double, double, StatsText,
    StatsText extra, StatsText, StatsText band, StatsText);

// Returns the summary text. *score gets the score, -1 after an export, or 0 with an empty text
// when the work fails.
const char* STATS_CDECL GetResult0(int* score);

// The warning goes to the last pointer, at most 256 bytes with its NUL. The char* before it is not
// read.
int STATS_CDECL CheckCall0(StatsText call, unsigned int, unsigned int,
                           StatsText mode, StatsText, StatsText, StatsText,
                           StatsText, StatsText, StatsText, StatsText,
                           StatsText, StatsText, StatsText, int, int, int,
                           double, double, StatsText, StatsText, StatsText,
                           StatsText, StatsText, StatsText band, StatsText,
                           char*, char* warning);

// Returns 1 for a valid exchange, else 0, and 1 when validation throws.
int STATS_CDECL IsValidExchg0(StatsText exchange, StatsText, StatsText,
                              StatsText, int, int, int);

int STATS_CDECL GetExchgCount0(StatsText, StatsText, StatsText);

int STATS_CDECL GetNumberOfSets(void);

// Index 0 names the contest; any other index gets an empty name.
const char* STATS_CDECL GetSetName(int index);

// Shows a fixed message; there is nothing to set up.
void STATS_CDECL SetupSet0(void);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // STATS_PLUGIN_EXPORTS_H_
