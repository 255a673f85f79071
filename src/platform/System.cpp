#include "platform/System.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "platform/Utf8.h"

namespace bl {

namespace {
// Kept lines are for tests and the runner's "log" query; a long session must
// not grow them without bound.
constexpr size_t kMaxKeptLines = 10000;
constexpr size_t kMaxAddressLength = 2000;

// Makes a refused address printable on one log line.
std::string printable(std::string_view s) {
  std::string out;
  for (unsigned char ch : s.substr(0, 200)) {
    if (ch < 0x20 || ch >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  if (s.size() > 200) out += "...";
  return out;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

System::~System() {
  if (logFd_ >= 0) ::close(logFd_);
}

void System::log(std::string_view line) {
  if (lines_.size() >= kMaxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
  std::string shown = Utf8::printable(line, kMaxLineBytes, true);
  if (echo_) std::fprintf(stderr, "%s\n", shown.c_str());
  if (!logFile_.empty()) writeToLogFile(shown + "\n");
  lines_.push_back(std::move(shown));
}

void System::setLogFile(std::string path) {
  if (logFd_ >= 0) ::close(logFd_);
  logFd_ = -1;
  logFile_ = std::move(path);
  if (!logFile_.empty()) openLogFile(false);
}

bool System::openLogFile(bool truncate) {
  logFd_ = ::open(logFile_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
  struct stat st;
  logBytes_ = logFd_ >= 0 && ::fstat(logFd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  return logFd_ >= 0;
}

void System::writeToLogFile(const std::string& line) {
  // A folder that could not take the file may take it later.
  if (logFd_ < 0 && !openLogFile(false)) return;
  if (logBytes_ > 0 && logBytes_ + line.size() > kMaxLogFileBytes) {
    ::close(logFd_);
    std::rename(logFile_.c_str(), (logFile_ + ".1").c_str());
    if (!openLogFile(true)) return;
  }
  // One write per line, so lines never interleave.
  const ssize_t n = ::write(logFd_, line.data(), line.size());
  if (n > 0) logBytes_ += static_cast<uint64_t>(n);
}

bool System::isSafeWebAddress(std::string_view url) {
  if (url.size() > kMaxAddressLength) return false;
  size_t schemeLength = 0;
  if (startsWithNoCase(url, "https://")) schemeLength = 8;
  else if (startsWithNoCase(url, "http://")) schemeLength = 7;
  else return false;
  // Letters, digits and the marks a store or policy address needs (brackets
  // for an IPv6 host; anything else arrives percent-encoded). Refused with
  // the rest: spaces, controls, quotes, backslashes, non-ASCII, and what a
  // shell or a launcher script could act on ($ ` ; | < > ( ) { } * ! ^):
  // the desktop's xdg-open is itself a shell script.
  constexpr std::string_view kMarks = "-._~:/?#@&=+,%[]";
  for (size_t i = 0; i < url.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(url[i]);
    if (ch >= 0x80 || (!std::isalnum(ch) && kMarks.find(static_cast<char>(ch)) == std::string_view::npos)) return false;
    if (ch == '%' && (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                      !std::isxdigit(static_cast<unsigned char>(url[i + 2]))))
      return false;
  }
  std::string_view rest = url.substr(schemeLength);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (!host.empty() && host.front() != '[') host = host.substr(0, host.find(':'));
  return !host.empty();
}

bool System::openUrl(std::string_view url) {
  if (!isSafeWebAddress(url)) {
    log("error: refused to open \"" + printable(url) + "\": only http and https web addresses are opened");
    return false;
  }
  if (!opener_) {
    log("error: no link opener to open " + std::string(url));
    return false;
  }
  opener_->open(std::string(url));
  return true;
}

void System::setLink(std::string name, std::string url) {
  for (auto& l : links_) {
    if (l.first == name) {
      l.second = std::move(url);
      return;
    }
  }
  links_.emplace_back(std::move(name), std::move(url));
}

std::string System::link(std::string_view name) const {
  for (auto& l : links_)
    if (l.first == name) return l.second;
  return {};
}

bool System::openLink(std::string_view name) {
  std::string url = link(name);
  if (url.empty()) {
    log("error: no web address set for link \"" + std::string(name) + "\"");
    return false;
  }
  return openUrl(url);
}

}  // namespace bl
