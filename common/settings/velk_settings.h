#pragma once
// The data service's settings file VELK.INI: where the race databases are and
// how the log is kept. Read once at the start of every program.

#include <string>

namespace kv {

struct VelkSettings {
  std::string strDBDir;    // race-database folder, ending in "/"; empty when not set
  std::string strThisMdb;  // strDBDir + "velk_this.mdb" (today's card)
  std::string strDataMdb;  // strDBDir + "velk_data.mdb" (past races)
  std::string strCodeMdb;  // strDBDir + "velk_code.mdb"
  std::string strKetoMdb;  // strDBDir + "velk_keto.mdb" (pedigrees)
};

// Reads VELK.INI from windowsFolder(): main/DBDir (default empty) fills the
// folder and the four database paths, which stay as they are when DBDir is
// empty; FILENAME/LOGDAT (default "KV.log") and FILENAME/LOGMAX (default
// "1000") set the error logger's LogFileName and LogMax. A missing file or key
// gives the defaults. Every value is at most 127 CP932 bytes (the rest is cut
// at a character boundary). A LOGMAX that is not a number is written to the
// log under "GetIniFile", leaves LogMax as it was and gives false.
bool GetIniFile(VelkSettings& settings);

}  // namespace kv
