#include "tools/kvmdbmirror/jet_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/kvmdbmirror/mirror_error.h"

namespace kv::mdbmirror {

JetSource::JetSource(const std::string& path) : path_(path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    throw SourceError(std::string("ファイルを開けません（") + std::strerror(errno) + "）");
  mdb_ = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (!mdb_) throw SourceError("Jet データベースとして開けません");
  // A refused file gives back what libmdb holds for it (its file, buffers
  // and iconv descriptors): no destructor runs for a constructor that throws.
  try {
    const auto pageSize = static_cast<unsigned long>(mdb_->fmt->pg_size);
    const auto size = static_cast<unsigned long>(st.st_size);
    if (size % pageSize != 0)
      throw SourceError("ファイルが途中で切れています（" + std::to_string(size) + " バイトはページの大きさ " +
                        std::to_string(pageSize) + " の倍数ではありません）");
    if (size < 3 * pageSize)
      throw SourceError("ファイルが途中で切れています（" + std::to_string(size) + " バイトしかありません）");
    pageCount_ = size / pageSize;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    useOwnTextDecoding();
    checkCatalogPages();
  } catch (...) {
    release();
    throw;
  }
}

JetSource::~JetSource() { release(); }

void JetSource::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (mdb_) mdb_close(mdb_);
  mdb_ = nullptr;
}

bool JetSource::readPage(unsigned long page, unsigned char* into) {
  const auto pageSize = static_cast<std::size_t>(mdb_->fmt->pg_size);
  if (fd_ < 0 || mdb_->f->db_key != 0) {
    if (mdb_read_alt_pg(mdb_, page) != mdb_->fmt->pg_size) return false;
    std::memcpy(into, mdb_->alt_pg_buf, pageSize);
    return true;
  }
  std::size_t done = 0;
  while (done < pageSize) {
    const ssize_t n = ::pread(fd_, into + done, pageSize - done, static_cast<off_t>(page * pageSize + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool JetSource::loadPage(unsigned long page) {
  if (fd_ < 0 || mdb_->f->db_key != 0) return mdb_read_pg(mdb_, page) == mdb_->fmt->pg_size;
  if (!readPage(page, mdb_->pg_buf)) return false;
  mdb_->cur_pg = static_cast<guint32>(page);
  mdb_->cur_pos = 0;
  return true;
}

bool JetSource::isJet3() const { return mdb_->f->jet_version == MDB_VER_JET3; }

int JetSource::jetVersion() const { return static_cast<int>(mdb_->f->jet_version); }

void JetSource::useOwnTextDecoding() {
  // libmdb decodes names (tables, columns, indexes) through iconv_in. Its
  // choices lose text we need: UCS-2 drops characters outside the basic
  // plane, and its Shift_JIS for Jet3 lacks the Windows extensions.
  iconv_t decoder = iconv_open("UTF-8", isJet3() ? "CP932" : "UTF-16LE");
  if (decoder == reinterpret_cast<iconv_t>(-1)) return;
  if (mdb_->iconv_in != reinterpret_cast<iconv_t>(-1)) iconv_close(mdb_->iconv_in);
  mdb_->iconv_in = decoder;
}

void JetSource::requirePage(unsigned long page, const char* what) const {
  if (page >= pageCount_)
    throw SourceError(std::string("ファイルが途中で切れているか壊れています（") + what + "のページ " + std::to_string(page) +
                      " がファイルの外にあります。ページ数 " + std::to_string(pageCount_) + "）");
}

void JetSource::checkCatalogPages() {
  // The catalog is itself a table (MSysObjects, defined on page 2). libmdb
  // stops reading it quietly at the first page it cannot read, which would
  // make tables vanish from a truncated file; check its pages first.
  constexpr unsigned long kCatalogPage = 2;
  requirePage(kCatalogPage, "カタログ");
  MdbCatalogEntry catalog{};
  catalog.mdb = mdb_;
  catalog.object_type = MDB_TABLE;
  catalog.table_pg = kCatalogPage;
  std::strcpy(catalog.object_name, "MSysObjects");
  MdbTableDef* table = mdb_read_table(&catalog);
  if (!table) throw SourceError("カタログ（MSysObjects）の定義を読めません");
  guint32 page = 0;
  gint32 next;
  while ((next = mdb_map_find_next(mdb_, table->usage_map, table->map_sz, page)) > 0 &&
         static_cast<guint32>(next) > page) {
    if (static_cast<unsigned long>(next) >= pageCount_) {
      mdb_free_tabledef(table);
      requirePage(static_cast<unsigned long>(next), "カタログ");
    }
    page = static_cast<guint32>(next);
  }
  mdb_free_tabledef(table);
}

std::vector<MdbCatalogEntry*> JetSource::userTables() {
  if (!mdb_read_catalog(mdb_, MDB_ANY)) throw SourceError("カタログ（MSysObjects）を読めません");
  std::vector<MdbCatalogEntry*> tables;
  for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
    if (mdb_is_user_table(entry)) tables.push_back(entry);
  }
  return tables;
}

}  // namespace kv::mdbmirror
