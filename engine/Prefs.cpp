/*
 * Keeps typed values in a sorted map and carries them between memory and one JSON file. Open
 * resets the state, settles whether this process may write, then reads the file through ReadText.
 * Setters and deletes change only the map and raise dirty_, which Flush lowers after a successful
 * write. A non-empty notSaving_ is what blocks writing: Open and TakeLock fill it, and Flush
 * checks it through writable(). A lock once taken is held until the destructor or a read-only Open
 * gives it up.
 */
#include "engine/Prefs.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/Disk.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace eng {

using nlohmann::json;

// Tries 6 to 9 significant digits and stops at the first text that reads back as the same float; 9
// are enough for any finite float. 16777216.0f fails at 6 and 7 digits and stops at 8. Parsing
// that text as a double, rather than widening f, keeps the extra digits out of the JSON.
json FloatJson(float f) {
  char buf[32];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return std::strtod(buf, nullptr);
}

// Goes from lead byte to lead byte, building each code point from the payload bits: E2 82 AC gives
// 0x2, then 0x82, then 0x20AC. C0 and C1 could only start overlong forms, and F5 upward only code
// points past the limit, so neither is accepted as a lead. Empty text passes.
bool IsUtf8(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned c = s[i];
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// folder_ is declared before path_, so it is already set when path_ is built from it. The disk and
// the trace are borrowed and must outlive the store.
Prefs::Prefs(Disk& disk, std::string folder, Trace* trace)
    : disk_(disk), folder_(std::move(folder)), path_(folder_ + "/prefs.json"), trace_(trace) {}

// Gives up the lock but writes nothing: changes still pending are lost unless Flush ran before.
Prefs::~Prefs() {
  if (lock_ >= 0) disk_.Unlock(lock_);
}

bool Prefs::TakeLock(double waitSeconds) {
  // Set even when the attempt fails, so that Flush does not try the lock again on each call.
  lockTried_ = true;
  if (lock_ >= 0) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  // The lock file lives in this folder, so the folder has to exist first.
  disk_.MakeDirs(folder_);
  for (;;) {
    std::string why;
    Disk::LockResult r = disk_.Lock(lockPath(), lock_, why);
    if (r == Disk::LockResult::Ok) return true;
    lock_ = -1;
    // Only a busy lock is worth waiting for, tried again every 20 ms until the deadline; other
    // failures end the loop at once. With a wait of 0 the deadline has passed by this check, so
    // there is a single try.
    if (r == Disk::LockResult::Busy && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    lockBusy_ = r == Disk::LockResult::Busy;
    notSaving_ = lockBusy_ ? "Another game is using the save folder " + folder_ + " (" +
                                 lockPath() + " is locked); this one runs without saving."
                           : "Could not lock the save folder " + folder_ + " (" + lockPath() +
                                 ": " + why + "); the game runs without saving.";
    return false;
  }
}

void Prefs::RemoveLeftovers() {
  // Files under way of writers that were killed: only the lock holder writes,
  // so none of them is anyone's write in progress.
  const std::string mark = std::string("prefs.json") + Disk::TempMark;
  for (const std::string& name : disk_.List(folder_))
    if (name.rfind(mark, 0) == 0) disk_.Remove(folder_ + "/" + name);
}

void Prefs::Open(Access access, double lockWaitSeconds) {
  // Reopening drops unsaved changes along with the old values, but a ReadWrite open keeps a lock
  // it already holds.
  values_.clear();
  dirty_ = false;
  failing_ = false;
  setAside_.clear();
  unreadable_.clear();
  notSaving_.clear();
  lockBusy_ = false;
  if (access == Access::ReadOnly) {
    if (lock_ >= 0) disk_.Unlock(lock_);
    lock_ = -1;
    // Counts as tried, so Flush will not go for the lock of a store opened for reading.
    lockTried_ = true;
    notSaving_ = "The store " + path_ + " was opened for reading only.";
  } else if (TakeLock(lockWaitSeconds)) {
    RemoveLeftovers();
  } else {
    LogError(notSaving_);
  }
  // Moving the file aside changes the folder, so it needs the lock as well as ReadWrite access.
  const bool mayMove = access == Access::ReadWrite && writable();

  std::string text, why;
  Disk::ReadResult r = disk_.Read(path_, text, MaxBytes, why);
  if (r == Disk::ReadResult::Missing) return;
  // A failed read says nothing about the contents, which may be a good store, so the file stays
  // where it is and saving is turned off instead.
  if (r == Disk::ReadResult::Failed) {
    unreadable_ = why;
    if (mayMove) {
      notSaving_ = "Preferences " + path_ + " are there but cannot be read (" + why +
                   "); the game runs without saving, so that they are not overwritten.";
      LogError(notSaving_);
    }
    return;
  }
  std::string problem = why;
  if (r == Disk::ReadResult::Ok && ReadText(text, problem)) return;
  unreadable_ = problem;
  if (!mayMove) return;

  std::string aside;
  // Takes the first free number, so files set aside earlier survive: with -1 and -2 there, this
  // one becomes -3.
  for (int n = 1;; ++n) {
    aside = path_ + ".unreadable-" + std::to_string(n);
    if (!disk_.Exists(aside)) break;
  }
  std::string moveWhy;
  if (disk_.MoveAside(path_, aside, moveWhy)) {
    setAside_ = aside;
    LogError("Preferences " + path_ + " could not be read (" + problem + "); kept it as " + aside +
             " and started from defaults.");
  } else {
    notSaving_ = "Preferences " + path_ + " could not be read (" + problem + ") nor moved aside (" +
                 moveWhy + "); starting from defaults without saving over it.";
    LogError(notSaving_);
    setAside_ = path_;
  }
}

void Prefs::KeepAside(const std::string& key, const std::string& text,
                      std::vector<std::string>& notes) {
  std::string aside = key + ".unreadable";
  // For "score" the names tried are "score.unreadable", "score.unreadable.2", "score.unreadable.3"
  // and so on, until one is free.
  for (int n = 2; values_.count(aside); ++n) aside = key + ".unreadable." + std::to_string(n);
  values_[aside] = text;
  notes.push_back("\"" + key + "\" held " + text +
                  ", more than a stored value can hold; kept it as text under \"" + aside + "\"");
}

bool Prefs::ReadText(const std::string& text, std::string& problem) {
  values_.clear();
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    problem = "it is not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    problem = "it is not a JSON object";
    return false;
  }
  // Members whose number no value here can hold are kept as text beside the
  // others; that key is taken only when the file does not have it already.
  std::vector<std::pair<std::string, std::string>> outOfRange;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (v.is_number_integer()) {
      // The parser stores whole numbers without a minus sign as unsigned, and reading a huge one
      // as signed could wrap to a value that seems to fit. 3000000000 exceeds 2147483647, so it
      // goes to outOfRange.
      const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t{INT32_MAX}
                                               : v.get<std::int64_t>() >= INT32_MIN &&
                                                     v.get<std::int64_t>() <= INT32_MAX;
      if (fits)
        values_[key] = v.get<int>();
      else
        outOfRange.emplace_back(key, v.dump());
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      const float f = static_cast<float>(d);
      // 1e300 is beyond float range and 1e-60 would turn into 0, so both are kept as text. The d
      // == 0.0 test lets a true zero through.
      if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() &&
          (f != 0.0f || d == 0.0))
        values_[key] = f;
      else
        outOfRange.emplace_back(key, v.dump());
    } else if (v.is_string()) {
      values_[key] = v.get<std::string>();
    } else {
      // One member of another kind (true, null, a list, an object) rejects the whole text, and
      // members already read are dropped so that no half-read store remains.
      values_.clear();
      problem = "the value of \"" + key + "\" is not a string or a number";
      return false;
    }
  }
  std::vector<std::string> notes;
  for (const auto& entry : outOfRange) KeepAside(entry.first, entry.second, notes);
  for (const std::string& note : notes) LogWarning("Preferences " + path_ + ": " + note);
  if (!notes.empty()) dirty_ = true;  // written with the next save, so the text is not lost
  return true;
}

// The stored type must match: a float under this key gives def, not a rounded int. The other
// getters follow the same rule, so a whole number in the file is not seen by GetFloat.
int Prefs::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

// All three setters end here, and the checks come before any change. The JSON library throws when
// it dumps text that is not UTF-8, so one bad string let in would break later saves. The key is
// checked first because the other messages quote it.
bool Prefs::Set(const std::string& key, Value v) {
  if (!IsUtf8(key)) {
    LogError("Preferences: refused a key that is not UTF-8 text");
    return false;
  }
  if (const float* f = std::get_if<float>(&v); f && !std::isfinite(*f)) {
    LogError("Preferences: refused to store a number that is not finite under \"" + key + "\"");
    return false;
  }
  if (const std::string* s = std::get_if<std::string>(&v); s && !IsUtf8(*s)) {
    LogError("Preferences: refused to store text that is not UTF-8 under \"" + key + "\"");
    return false;
  }
  if (trace_ && trace_->Enabled()) {
    json shown = std::visit(
        [](const auto& x) -> json {
          if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>)
            return FloatJson(x);
          else
            return x;
        },
        v);
    trace_->Write("prefs", {{"op", "set"}, {"key", key}, {"value", shown}});
  }
  values_[key] = std::move(v);
  dirty_ = true;
  return true;
}

bool Prefs::SetInt(const std::string& key, int v) {
  return Set(key, v);
}
bool Prefs::SetFloat(const std::string& key, float v) {
  return Set(key, v);
}
bool Prefs::SetString(const std::string& key, const std::string& v) {
  return Set(key, v);
}

void Prefs::DeleteKey(const std::string& key) {
  // Deleting an absent key does not mark the store as changed, so it causes no write.
  if (values_.erase(key) == 0) return;
  if (trace_) trace_->Write("prefs", {{"op", "delete"}, {"key", key}});
  dirty_ = true;
}

void Prefs::DeleteAll() {
  values_.clear();
  if (trace_) trace_->Write("prefs", {{"op", "delete_all"}});
  dirty_ = true;
}

json Prefs::ToJson() const {
  json doc = json::object();
  for (const auto& entry : values_) {
    json& slot = doc[entry.first];
    std::visit(
        [&slot](const auto& x) {
          if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>)
            slot = FloatJson(x);
          else
            slot = x;
        },
        entry.second);
  }
  return doc;
}

bool Prefs::Flush() {
  if (!dirty_) return true;
  // Reached when Open has not run: the lock is then taken at the first save, without waiting for
  // it.
  if (!lockTried_ && !TakeLock(0)) LogError(notSaving_);
  if (!writable()) return false;
  disk_.MakeDirs(folder_);
  std::string why;
  if (!disk_.WriteAtomic(path_, ToJson().dump(1) + "\n", why)) {
    if (!failing_)
      LogError("Could not write preferences to " + path_ + " (" + why +
               "); keeping the changes and trying again.");
    failing_ = true;
    return false;
  }
  if (failing_) Log("Preferences written to " + path_ + " again.");
  failing_ = false;
  dirty_ = false;
  if (trace_) trace_->Write("prefs", {{"op", "flush"}});
  return true;
}

}  // namespace eng
