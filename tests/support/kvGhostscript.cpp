/*
 * Runs Ghostscript and poppler's pdftotext as child processes and turns what they produce into
 * things a test can check: an exit status, plain text, DSC page slices, decoded raw PPM pages and
 * words with their boxes. Every outside program goes through kvRunProgram, which forks, execs
 * without a shell and gathers standard output through a pipe until the child closes it. kvGs gives
 * the shared argument prefix that each helper extends with its device, options and files.
 * kvGsPages reads Ghostscript's numbered page files back in order from 1 until a read comes back
 * empty.
 */
#include "kvGhostscript.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <utility>

#include "kvTestFiles.h"

int kvRunProgram(const std::vector<std::string>& args, std::string* out) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    // The child's standard output becomes the pipe's write end; both original descriptors are then
    // closed, so that the parent sees end of file once the child has ended.
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed; 127 is the code a shell gives for a command it could not
    // run, and _exit skips the copied parent's exit handlers and buffers.
    _exit(127);
  }
  // The parent must close its own write end before reading, or read would never return 0 and the
  // loop below would not end.
  close(pipefd[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) text.append(buf, n);
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = text;
  // A child ended by a signal gives -1, as a failed pipe does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> kvGs(const std::string& device) {
  return {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device};
}

bool kvGsAccepts(const std::string& ps) {
  auto args = kvGs("nullpage");
  args.push_back(ps);
  return kvRunProgram(args) == 0;
}

std::string kvGsText(const std::string& ps) {
  auto args = kvGs("txtwrite");
  args.push_back("-sOutputFile=-");
  args.push_back(ps);
  std::string out;
  kvRunProgram(args, &out);
  // Words are placed one by one: runs of blanks become one space.
  std::string words;
  for (char c : out) {
    // For example "a   b" becomes "a b"; newlines and other blanks are kept as they are.
    if (c == ' ' && !words.empty() && words.back() == ' ') continue;
    words += c;
  }
  return words;
}

bool kvGsPdf(const std::string& ps, const std::string& pdf) {
  auto args = kvGs("pdfwrite");
  args.insert(args.end(), {"-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-sOutputFile=" + pdf, ps});
  return kvRunProgram(args) == 0;
}

kvDscFile kvDscPages(const std::string& ps) {
  kvDscFile d;
  size_t at = ps.find("\n%%Page: ");
  const size_t end = ps.find("\n%%Trailer");
  // Without a "%%Page: " line followed later by a "%%Trailer" line, the empty kvDscFile is
  // returned.
  if (at == std::string::npos || end == std::string::npos || end < at) return d;
  d.head = ps.substr(0, at + 1);
  d.trailer = ps.substr(end + 1);
  while (at < end) {
    size_t next = ps.find("\n%%Page: ", at + 1);
    if (next == std::string::npos || next > end) next = end;
    // Each page runs from just after the newline to the newline before the next page or the
    // trailer, included: with at 10 and next 50, substr(11, 40) takes characters 11 to 50.
    d.pages.push_back(ps.substr(at + 1, next - at));
    at = next;
  }
  return d;
}

std::vector<kvPrintedPage> kvGsPages(const std::string& ps, const std::string& folder, int margin) {
  auto args = kvGs("ppmraw");
  args.insert(args.end(), {"-r72", "-dFIXEDMEDIA", "-sOutputFile=" + folder + "/page-%03d.ppm"});
  // For example a margin of 20 gives a 635 by 882 point device, and each page's origin is
  // translated 20 points right and up.
  if (margin > 0) {
    // A4 in whole points on a larger device, each page moved in by the margin.
    args.insert(args.end(),
                {"-dDEVICEWIDTHPOINTS=" + std::to_string(595 + 2 * margin),
                 "-dDEVICEHEIGHTPOINTS=" + std::to_string(842 + 2 * margin), "-c",
                 "<< /BeginPage {pop " + std::to_string(margin) + " dup translate} >> setpagedevice", "-f"});
  } else {
    args.push_back("-sPAPERSIZE=a4");
  }
  args.push_back(ps);
  std::vector<kvPrintedPage> pages;
  if (kvRunProgram(args) != 0) return pages;
  for (int n = 1;; n++) {
    const std::string file = folder + FXStringFormat("/page-%03d.ppm", n).text();
    const std::string data = kvReadFile(file);
    // An empty read ends the loop, so pages must come as page-001.ppm, page-002.ppm and so on
    // without a gap.
    if (data.empty()) break;
    kvPrintedPage p;
    size_t pos = 0;
    // Reads one blank-separated token of the PPM header, skipping blanks and "#" comments up to
    // their line's end.
    auto token = [&]() {
      while (pos < data.size() && (isspace((unsigned char)data[pos]) || data[pos] == '#')) {
        if (data[pos] == '#')
          while (pos < data.size() && data[pos] != '\n') pos++;
        else
          pos++;
      }
      size_t start = pos;
      while (pos < data.size() && !isspace((unsigned char)data[pos])) pos++;
      return data.substr(start, pos - start);
    };
    if (token() != "P6") break;
    p.w = std::stoi(token());
    p.h = std::stoi(token());
    // The maximum sample value is read and dropped; the pixels are taken as one byte per channel.
    token();
    // Skips the single blank that ends the header; every byte after it is RGB data, three per
    // pixel.
    pos++;
    p.rgb.assign(data.begin() + pos, data.end());
    unlink(file.c_str());
    pages.push_back(p);
  }
  return pages;
}

namespace {

// An attribute's number in a tag of pdftotext's XHTML.
double attribute(const std::string& tag, const char* name) {
  const size_t at = tag.find(std::string(name) + "=\"");
  // The number is parsed from just after name=", std::stod stopping at the closing quote; a
  // missing attribute reads 0.
  return at == std::string::npos ? 0 : std::stod(tag.substr(at + std::string(name).size() + 2));
}

std::string unescaped(const std::string& s) {
  static const std::pair<const char*, char> entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'},
                                                          {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < s.size();) {
    bool done = false;
    for (const auto& e : entities) {
      const size_t n = strlen(e.first);
      // At each position the entities are tried in turn; the first match is replaced, otherwise
      // one character is copied.
      if (s.compare(i, n, e.first) == 0) {
        out += e.second;
        i += n;
        done = true;
        break;
      }
    }
    if (!done) out += s[i++];
  }
  return out;
}

}  // namespace

std::vector<kvPrintedWord> kvPdfWords(const std::string& pdf) {
  std::string html;
  std::vector<kvPrintedWord> words;
  if (kvRunProgram({"pdftotext", "-bbox", pdf, "-"}, &html) != 0) return words;
  int page = 0;
  // Walks every tag: each "<page" tag counts one up, so words get page numbers from 1.
  for (size_t at = 0; (at = html.find('<', at)) != std::string::npos;) {
    const size_t close = html.find('>', at);
    if (close == std::string::npos) break;
    const std::string tag = html.substr(at, close - at + 1);
    at = close + 1;
    if (tag.compare(0, 5, "<page") == 0) {
      page++;
    } else if (tag.compare(0, 5, "<word") == 0) {
      kvPrintedWord w;
      w.xMin = attribute(tag, "xMin");
      w.yMin = attribute(tag, "yMin");
      w.xMax = attribute(tag, "xMax");
      w.yMax = attribute(tag, "yMax");
      w.page = page;
      const size_t end = html.find("</word>", at);
      if (end == std::string::npos) break;
      w.text = unescaped(html.substr(at, end - at));
      words.push_back(w);
      // Scanning goes on from the word's closing tag, which then matches neither branch and is
      // skipped.
      at = end;
    }
  }
  return words;
}
