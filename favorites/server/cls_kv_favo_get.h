#pragma once
// clsKVFavoGet: the server's one class. An outside program calls KVFavoGet to
// have today's favorites brought up to date and waits for the result, or
// KVFavoGetAfter to have it done once the call has returned. Both run the
// server variant of the today's-favorites generator with this object's
// progress window; the run settings, the busy flag and the cancel flag are
// shared by every object of the process (ServerState), so a call arriving
// while any run is under way is turned away at once.
//
// Lives on the server's one thread: calls come in through its event loop,
// also while a run serves events once per favorite.

#include <QDBusContext>
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "common/catalog/trimmed_catalog.h"
#include "common/settings/velk_settings.h"
#include "favorites/core/server_run.h"
#include "favorites/server/frm_kv_favo_get.h"

namespace kv::favoget {

// QDBusContext: a fault of a method reaches a bus caller as an error reply.
class clsKVFavoGet : public QObject, public QDBusContext {
  Q_OBJECT

 public:
  // The generator run the methods start; tests hand in their own.
  using RunFunction =
      std::function<bool(const TrimmedCatalog&, const favorites::ServerRunSettings&, favorites::ServerProgress&)>;

  // Class_Initialize: reads VELK.INI and the catalog's store, join and
  // renaming sections from the program folder, names the program in the log,
  // writes "起動しました" and names the progress window in the log. The
  // methods start run: the program hands in generatorRun(), tests their own.
  explicit clsKVFavoGet(RunFunction run, QObject* parent = nullptr);
  ~clsKVFavoGet() override;

  // Runs the generator now and returns its result: true when the run
  // committed with at least one row written to T本日のお気に入り; false when
  // it wrote nothing or was rolled back (cancelled or failed). False at
  // once, without touching the store, while another run is under way.
  // intChoku non-zero reads the no-late-info favorites; strSymd
  // ("yyyy/mm/dd") is used when bolT is false. flgShow is accepted and not
  // used. A fault of the run itself (an exception) leaves the flags clear and
  // goes on to the caller.
  bool KVFavoGet(const std::string& strRkey, bool bolT, const std::string& strSymd, std::int16_t intChoku,
                 bool flgShow);

  // Accepts a today-mode run over the normal favorites and returns before
  // any work: the run starts from the window's timer once control is back
  // in the event loop (so the caller's reply has gone out), and its result
  // goes to no one. Does nothing while another run is under way. The chosen
  // date stays as the last call left it.
  void KVFavoGetAfter(const std::string& strRkey, bool flgShow);

  FrmKVFavoGet& frmKVFavoGet() { return window_; }
  const TrimmedCatalog& catalog() const { return catalog_; }

 signals:
  void callStarted();  // a method call came in
  void becameIdle();   // a call or a run ended and no run of this object is pending

 private:
  void Class_Initialize();
  void Timer1_Timer();
  bool runWithWindow();  // clears the cancel flag, runs, keeps the busy flag set meanwhile

  RunFunction run_;
  VelkSettings velk_;
  TrimmedCatalog catalog_;
  FrmKVFavoGet window_;
  bool afterPending_ = false;  // KVFavoGetAfter accepted, its timer not yet fired
};

// The server variant of the today's-favorites generator (funFavoCreate).
// Defined in the program's own sources, so that this library and its tests
// do not need the generator.
clsKVFavoGet::RunFunction generatorRun();

}  // namespace kv::favoget
