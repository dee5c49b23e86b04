/*
 * Exercises cSerialLink, the serial port layer under the reader drivers, against kvSimReader, a
 * scripted reader on a pseudo-terminal line. Port names resolve through the "serialports" section
 * of the application registry, which also picks up entries written by hand into the settings file.
 * connect refuses anything but a terminal, holds the port against other links and other programs,
 * and sets the line raw with the asked speed, parity and stop bits. Errors show as message boxes
 * captured in kvMessage::shown, each answered beforehand with answer(); tests then check input,
 * output, flush and disconnect before, during and after failures.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "kvOtherProcess.h"
#include "kvSettings.h"
#include "readersTestSupport.h"

namespace {

class SerialLink : public ReadersTest {
protected:
  // A link on the simulated reader's line with the Emax's settings.
  bool open(cSerialLink& link, kvSimReader& sim, int timeout = 2) {
    return link.connect(sim.port().c_str(), 9600, 8, 0, 1, 0, timeout);
  }
  // Opens the port by its name and has the reader answer "yes" to "ok".
  void greet(const char* port) {
    cSerialLink link;
    ASSERT_TRUE(link.connect(port, 9600, 8, 0, 1, 0, 2)) << boxes();
    // The third argument 0 reads no echo; output returns the count of bytes written.
    EXPECT_EQ(link.output("ok", 2, 0), 2);
    char reply[3];
    // input returns 1 on success rather than a byte count; the count comes from received().
    EXPECT_EQ(link.input(reply, 3), 1);
    EXPECT_EQ(std::string(reply, 3), "yes");
  }
  // What another program's plain open of the port meets: 0 when it opens,
  // else the error number. Root passes a port's exclusive hold, so as root the
  // open is made by `otherUser`, who must be able to open the port.
  static int otherProgramOpens(const std::string& port, uid_t otherUser) {
    auto tryOpen = [&port] {
      // O_NONBLOCK keeps the open from waiting on the line, and O_NOCTTY keeps the port from
      // becoming the process's controlling terminal.
      const int fd = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      if (fd < 0) return errno;
      close(fd);
      return 0;
    };
    if (geteuid() != 0) return tryOpen();
    // The other process, run as otherUser, reports tryOpen's result as text, which heard() then
    // returns.
    kvOtherProcess other(kvOtherProcess::SAME_NAMESPACE, otherUser, [&tryOpen](kvOtherProcess& self) {
      self.tell(std::to_string(tryOpen()));
      return 0;
    });
    if (!other.started()) {
      ADD_FAILURE() << "no other process: " << other.why();
      return -1;
    }
    const std::string said = other.heard();
    other.stop();
    // -1 means no answer came, kept apart from 0 and from every error number.
    return said.empty() ? -1 : std::stoi(said);
  }
  static std::string all256() {
    std::string bytes;
    // Every byte value from 0 to 255 in order, NUL and control bytes included.
    for (int i = 0; i < 256; i++) bytes += static_cast<char>(i);
    return bytes;
  }
};

// Traced from the cases: COM1 to COM4 default to /dev/ttyS0 to /dev/ttyS3. A mapped value that is
// a device path replaces the default (COM2), while one that is not is passed over (COM3 keeps
// /dev/ttyS2). COM5, a mapped COM9, lower-case names, LPT1 and the empty name give an empty path,
// and a device path given as the name comes back unchanged.
TEST_F(SerialLink, PortNamesOpenTheirDevices) {
  FXRegistry& reg = oApplicationManager->reg();
  reg.deleteSection("serialports");
  reg.writeStringEntry("serialports", "COM2", "/dev/ttyUSB0");
  reg.writeStringEntry("serialports", "COM3", "ttyUSB1");       // not a device path: ignored
  reg.writeStringEntry("serialports", "COM9", "/dev/ttyUSB2");  // not a port the program offers
  struct {
    const char* name;
    const char* device;
  } cases[] = {
      {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyUSB0"},
      {"COM3", "/dev/ttyS2"}, {"COM4", "/dev/ttyS3"},
      {"COM5", ""},           {"COM9", ""},
      {"com1", ""},           {"", ""},
      {"LPT1", ""},           {"/dev/pts/7", "/dev/pts/7"},
  };
  for (const auto& c : cases) EXPECT_STREQ(cSerialLink::devicePath(c.name).text(), c.device) << c.name;
  // Later tests expect the default mapping, so the section is removed.
  reg.deleteSection("serialports");
}

TEST_F(SerialLink, MappedPortReachesTheReaderAndTheMappingStaysAsTheLabWroteIt) {
  kvSimReader sim;
  sim.expect("ok").send("yes");
  sim.start();
  FXRegistry& reg = oApplicationManager->reg();
  reg.deleteSection("serialports");
  reg.writeStringEntry("serialports", "COM4", sim.port().c_str());
  greet("COM4");
  // Unmapped names are looked up without leaving an entry behind.
  EXPECT_EQ(cSerialLink::devicePath("COM1"), FXString("/dev/ttyS0"));
  sim.finish();
  FXStringDict* section = reg.find("serialports");
  ASSERT_TRUE(section);
  // The one entry left is the lab's COM4, unchanged.
  EXPECT_EQ(section->no(), 1);
  EXPECT_STREQ(reg.readStringEntry("serialports", "COM4", ""), sim.port().c_str());
  reg.deleteSection("serialports");
}

// The README's way for a USB adapter: the map written into the settings file
// by hand while the program runs reaches the port at its next opening, also
// saved as Windows editors save (byte-order mark, CRLF), the map first.
TEST_F(SerialLink, PortMappedInTheFileWhileRunningIsOpened) {
  const struct {
    const char* name;
    const char* before;  // put before the map
    const char* lineEnd;
  } forms[] = {{"appended", nullptr, "\n"},
               {"first, byte-order mark, CRLF", "\xEF\xBB\xBF", "\r\n"},
               {"first, byte-order mark, CR", "\xEF\xBB\xBF", "\r"}};
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    kvSimReader sim;
    sim.expect("ok").send("yes");
    sim.start();
    oApplicationManager->reg().deleteSection("serialports");
    // With a typo the program cannot hold (no key) beside it.
    const std::string map = std::string("[serialports]") + f.lineEnd + "=/dev/ttyUSB1" + f.lineEnd + "COM3=" +
                            sim.port() + f.lineEnd + "[]" + f.lineEnd + f.lineEnd;
    std::string rest;
    // Every newline of the existing file becomes the form's line end, so the whole file shares one
    // style.
    for (char c : kvReadFile(kvSettingsFile())) rest += c == '\n' ? std::string(f.lineEnd) : std::string(1, c);
    // With a byte-order mark the map goes first, right after the mark; otherwise it is appended
    // after a line end.
    kvWriteFile(kvSettingsFile(), f.before ? f.before + map + rest : rest + f.lineEnd + map);
    greet("COM3");
    sim.finish();
    oApplicationManager->reg().deleteSection("serialports");
    kvSettings::write();
  }
}

// A regular file, a FIFO, /dev/null, a directory, a missing path, an unmapped name and an empty
// name must each fail with one error box, and output on the failed link must return -1.
TEST_F(SerialLink, OnlyTerminalDevicesAreOpenedAndNothingElseIsWritten) {
  kvTempDir dir;
  const std::string file = dir.file("port.txt");
  kvWriteFile(file, "keep me");
  const std::string fifo = dir.file("port.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader is kept open on the FIFO so that opening it for writing could succeed; the test then
  // shows the link still refuses it and nothing reaches the FIFO.
  int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifoReader, 0);

  for (const std::string& port : {file, fifo, std::string("/dev/null"), dir.path(), std::string("/dev/nothing-here"),
                                  std::string("LPT1"), std::string("")}) {
    kvMessage::shown.clear();
    // Queues the click for the one box each refusal shows.
    answer(MBOX_CLICKED_OK);
    cSerialLink link;
    EXPECT_FALSE(link.connect(port.c_str(), 9600, 8, 0, 1, 1, 2)) << port;
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(link.output("X", 1, 0), -1);
    ASSERT_EQ(kvMessage::shown.size(), 1u) << port;
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
    EXPECT_EQ(kvMessage::shown[0].caption, T("str_error"));
    EXPECT_EQ(kvMessage::shown[0].text, T("str_serialerr_opencom"));
  }
  EXPECT_EQ(kvReadFile(file), "keep me");
  char byte;
  // A nonblocking read of the FIFO returns 0 or -1 when no byte was written to it.
  EXPECT_LE(read(fifoReader, &byte, 1), 0);
  close(fifoReader);
}

TEST_F(SerialLink, APortHeldByAnotherLinkIsRefusedAndTheFirstKeepsWorking) {
  kvSimReader sim;
  sim.expect("A").send("B");
  sim.start();
  cSerialLink first;
  ASSERT_TRUE(open(first, sim));

  cSerialLink second;
  answer(MBOX_CLICKED_OK);
  EXPECT_FALSE(open(second, sim));
  EXPECT_FALSE(second.isConnected());
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, T("str_serialerr_opencom"));

  // Connecting a connected link fails without a box and without touching it.
  EXPECT_FALSE(first.connect(sim.port().c_str(), 1200, 7, 2, 2, 1, 5));
  EXPECT_EQ(kvMessage::shown.size(), 1u);
  struct termios seen = sim.line();
  EXPECT_EQ(cfgetospeed(&seen), static_cast<speed_t>(B9600));
  EXPECT_EQ(first.output("A", 1, 0), 1);
  char reply = 0;
  EXPECT_EQ(first.input(&reply, 1), 1);
  EXPECT_EQ(reply, 'B');
  sim.finish();
}

TEST_F(SerialLink, ReleasedPortsCanBeOpenedAgain) {
  kvSimReader sim;
  {
    cSerialLink link;
    ASSERT_TRUE(open(link, sim));
  }  // the destructor disconnects
  cSerialLink link;
  ASSERT_TRUE(open(link, sim));
  // disconnect returns true only when it closed an open port; the second call finds nothing open.
  EXPECT_TRUE(link.disconnect());
  EXPECT_FALSE(link.disconnect());
  EXPECT_TRUE(open(link, sim));
  EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
}

// Not only another link: no other program opens the port while a plate is
// read. A pseudo-terminal keeps refusing after the close unless the hold is
// lifted, so the port opening again afterwards is checked on one.
TEST_F(SerialLink, OtherProgramsCannotOpenAHeldPortAndCanOnceItIsLetGo) {
  kvSimReader sim;
  sim.expect("A").send("B");
  sim.start();
  const uid_t otherUser = 65534;
  // The test's own pseudo-terminal, given to the other user who tries it.
  if (geteuid() == 0) {
    // As root the open is made by otherUser, so the line must belong to that user first.
    ASSERT_EQ(chown(sim.port().c_str(), otherUser, otherUser), 0);
  }
  // Before any link holds it, another program can open the line.
  ASSERT_EQ(otherProgramOpens(sim.port(), otherUser), 0);

  cSerialLink link;
  ASSERT_TRUE(open(link, sim));
  EXPECT_EQ(link.output("A", 1, 0), 1);
  // While the link holds the port, the other program's open fails with EBUSY.
  EXPECT_EQ(otherProgramOpens(sim.port(), otherUser), EBUSY);
  char reply = 0;
  EXPECT_EQ(link.input(&reply, 1), 1);
  EXPECT_EQ(reply, 'B');
  EXPECT_TRUE(link.disconnect());
  // After disconnect the hold is gone and the other open succeeds again.
  EXPECT_EQ(otherProgramOpens(sim.port(), otherUser), 0);
  sim.finish();
  EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
}

// From the cases: parity 0 to 2 is asked as given and any other value as 0. One stop bit is asked
// as 1 and any other count as 2. The control lines are raised only for dtrRts equal to 1, not for
// 0, 2 or -1.
TEST_F(SerialLink, LineSettingsAreAskedAsGiven) {
  struct Case {
    int baud, dataBits, parity, stopBits, dtrRts;
    speed_t speed;
    int parityAsked, stopAsked;
    bool linesRaised;
  } cases[] = {
      {9600, 8, 0, 1, 0, B9600, 0, 1, false},      {2400, 8, 0, 2, 0, B2400, 0, 2, false},
      {1200, 8, 1, 2, 1, B1200, 1, 2, true},       {9600, 8, 2, 1, 1, B9600, 2, 1, true},
      {4800, 7, 3, 0, 2, B4800, 0, 2, false},      {19200, 6, 4, 3, 1, B19200, 0, 2, true},
      {115200, 5, 5, 1, -1, B115200, 0, 1, false}, {600, 8, 2, 2, 0, B600, 2, 2, false},
      {1800, 8, 1, 1, 0, B1800, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.baud << " " << c.dataBits << " parity " << c.parity << " stop " << c.stopBits
                                    << " lines " << c.dtrRts);
    kvSimReader sim;  // a fresh line each time: a pseudo-terminal refuses a change of parity alone
    cSerialLink link;
    ASSERT_TRUE(link.connect(sim.port().c_str(), c.baud, c.dataBits, c.parity, c.stopBits, c.dtrRts, 1)) << boxes();
    // lastRequest is static and records the request of the latest connect, so it is read right
    // after this one.
    const cSerialLink::sLineRequest& asked = cSerialLink::lastRequest;
    EXPECT_EQ(asked.device, FXString(sim.port().c_str()));
    EXPECT_EQ(asked.baud, c.baud);
    EXPECT_EQ(asked.dataBits, c.dataBits);
    EXPECT_EQ(asked.parity, c.parityAsked);
    EXPECT_EQ(asked.stopBits, c.stopAsked);
    EXPECT_EQ(asked.linesRaised, c.linesRaised);
    struct termios seen = sim.line();
    EXPECT_EQ(cfgetospeed(&seen), c.speed);
    // CSTOPB is set exactly when two stop bits were asked.
    EXPECT_EQ((seen.c_cflag & CSTOPB) != 0, c.stopAsked == 2);
    // Raw: nothing is translated, flow control is off, reads never block.
    EXPECT_EQ(seen.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | INPCK), 0u);
    EXPECT_EQ(seen.c_oflag & OPOST, 0u);
    EXPECT_EQ(seen.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_TRUE(seen.c_cflag & CLOCAL);
    EXPECT_TRUE(seen.c_cflag & CREAD);
    EXPECT_FALSE(seen.c_cflag & CRTSCTS);
  }
  EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
}

TEST_F(SerialLink, UnsupportedLineSettingsAreRefusedWithTheErrorNumber) {
  // Data bits of 9, 4 and 0, and a baud of 12345, 0 or -9600, must each be refused with the setup
  // error box.
  struct {
    int baud, dataBits;
  } cases[] = {{9600, 9}, {9600, 4}, {9600, 0}, {12345, 8}, {0, 8}, {-9600, 8}};
  for (const auto& c : cases) {
    kvSimReader sim;
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    cSerialLink link;
    EXPECT_FALSE(link.connect(sim.port().c_str(), c.baud, c.dataBits, 0, 1, 0, 1)) << c.baud << " " << c.dataBits;
    EXPECT_FALSE(link.isConnected());
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    // The setup error box ends with " : " and the error number.
    EXPECT_EQ(kvMessage::shown[0].text, T("str_serialerr_setpcom") + " : 22");
    // The port was let go.
    cSerialLink again;
    // A new link opening the same line shows the failed connect released the port.
    EXPECT_TRUE(open(again, sim)) << boxes();
  }
}

// A read waits out the timeout when fewer bytes come and zero-fills the asked length; the eighth
// byte lies outside that length and keeps its 'z'.
TEST_F(SerialLink, ShortAndEmptyReadsSucceedWithZerosAndTheirCount) {
  kvSimReader sim;
  sim.expect("?").send("abc").expect("?");
  sim.start();
  cSerialLink link;
  ASSERT_TRUE(open(link, sim, 1));
  char buffer[8];
  memset(buffer, 'z', sizeof buffer);

  ASSERT_EQ(link.output("?", 1, 0), 1);
  // Three of the seven asked bytes came: input still returns 1 and received() says 3.
  EXPECT_EQ(link.input(buffer, 7), 1);
  EXPECT_EQ(std::string(buffer, 8), std::string("abc\0\0\0\0z", 8));
  EXPECT_EQ(link.received(), 3);

  ASSERT_EQ(link.output("?", 1, 0), 1);
  memset(buffer, 'z', sizeof buffer);
  // Nothing came this time, yet input still returns 1, the buffer holds seven zeros, received() is
  // 0 and no box shows.
  EXPECT_EQ(link.input(buffer, 7), 1);
  EXPECT_EQ(std::string(buffer, 7), std::string(7, '\0'));
  EXPECT_EQ(link.received(), 0);
  EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
  sim.finish();
}

TEST_F(SerialLink, EchoIsReadWhenAskedAndAMissingEchoIsNoFailure) {
  {
    kvSimReader sim;
    sim.echo(true).expect("RMT").send("!");
    sim.start();
    cSerialLink link;
    ASSERT_TRUE(open(link, sim, 1));
    // The third argument 1 reads back the echo of each byte written.
    EXPECT_EQ(link.output("RMT", 3, 1), 3);
    // The echoes were taken from the line: the next byte is the reader's answer.
    char reply = 0;
    EXPECT_EQ(link.input(&reply, 1), 1);
    EXPECT_EQ(reply, '!');
    sim.finish();
  }
  {
    kvSimReader sim;
    sim.expect("RMT");
    sim.start();
    cSerialLink link;
    ASSERT_TRUE(open(link, sim, 1));
    // Without any echo the output still counts 3 and the link stays open.
    EXPECT_EQ(link.output("RMT", 3, 1), 3);
    EXPECT_TRUE(link.isConnected());
    sim.finish();
  }
  EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
}

TEST_F(SerialLink, AWriteFailingMidCommandDisconnectsAndLaterCallsAreSilent) {
  kvSimReader sim;
  // The reader echoes the first byte and hangs up, so the rest of the "RMT" write fails.
  sim.echo(true).expect("R").hangUp();
  sim.start();
  cSerialLink link;
  ASSERT_TRUE(open(link, sim, 1));
  answer(MBOX_CLICKED_OK);
  EXPECT_EQ(link.output("RMT", 3, 1), -1);
  EXPECT_FALSE(link.isConnected());
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].caption, T("str_error"));
  EXPECT_EQ(kvMessage::shown[0].text, T("str_serialerr_write"));

  char buffer[4] = {'a', 'b', 'c', 'd'};
  // Once the failed write has disconnected the link, each later call fails or does nothing, and no
  // further box shows.
  EXPECT_EQ(link.input(buffer, 4), -1);
  EXPECT_EQ(link.output("RMT", 3, 1), -1);
  link.flush();
  EXPECT_FALSE(link.setTimeouts(1));
  EXPECT_FALSE(link.disconnect());
  EXPECT_EQ(kvMessage::shown.size(), 1u) << boxes();
  sim.finish();
}

TEST_F(SerialLink, AReadFromAReaderThatHungUpFailsAndTheLinkStaysConnected) {
  kvSimReader sim;
  // The hang-up is scripted before start and the link opened first, so the reader's side is gone
  // by the time input runs.
  sim.hangUp();
  cSerialLink link;
  ASSERT_TRUE(open(link, sim, 1));
  sim.start();
  sim.finish();
  answer(MBOX_CLICKED_OK);
  char buffer[4];
  EXPECT_EQ(link.input(buffer, 4), -1);
  // Unlike a failed write, a failed read leaves the link connected.
  EXPECT_TRUE(link.isConnected());
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, T("str_serialerr_readcommon"));
}

TEST_F(SerialLink, FlushDiscardsWhatIsPending) {
  kvSimReader sim;
  // The reader sends "stale", marks that point and holds "new" until signalled, so flush can only
  // find the stale bytes pending.
  sim.send("stale").mark("sent").waitSignal().send("new");
  sim.start();
  cSerialLink link;
  ASSERT_TRUE(open(link, sim, 1));
  ASSERT_TRUE(sim.waitMark("sent"));
  ASSERT_TRUE(sim.inputPending());
  link.flush();
  EXPECT_FALSE(sim.inputPending(0));
  sim.signal();
  char buffer[5];
  EXPECT_EQ(link.input(buffer, 5), 1);
  // received() is 3: only "new" is left after the flush.
  EXPECT_EQ(std::string(buffer, link.received()), "new");
  sim.finish();
}

// Bytes written before a flush have left the program: a reader that takes
// them late still gets them.
TEST_F(SerialLink, FlushKeepsWhatWasAlreadySent) {
  std::string bytes;
  // 200 bytes cycling through A to Z.
  for (int i = 0; i < 200; i++) bytes += static_cast<char>('A' + i % 26);
  kvSimReader sim;
  // The pause leaves written bytes waiting on the line while flush runs after each one.
  sim.pause(100).expect(bytes);
  sim.start();
  cSerialLink link;
  ASSERT_TRUE(open(link, sim, 1));
  for (char byte : bytes) {
    EXPECT_EQ(link.output(&byte, 1, 0), 1);
    link.flush();
  }
  sim.finish();
}

TEST_F(SerialLink, EveryByteValuePassesBothWaysUnchanged) {
  kvSimReader sim;
  sim.expect(all256()).send(all256());
  sim.start();
  cSerialLink link;
  ASSERT_TRUE(open(link, sim, 2));
  // All 256 bytes arrive unchanged in both directions only if the line translates none of them.
  EXPECT_EQ(link.output(all256().data(), 256, 0), 256);
  char buffer[256];
  EXPECT_EQ(link.input(buffer, 256), 1);
  EXPECT_EQ(link.received(), 256);
  EXPECT_EQ(std::string(buffer, 256), all256());
  sim.finish();
}

TEST_F(SerialLink, CallsOnALinkNeverConnectedDoNothing) {
  cSerialLink link;
  char buffer[2] = {'a', 'b'};
  EXPECT_FALSE(link.isConnected());
  EXPECT_EQ(link.input(buffer, 2), -1);
  // The failed read leaves the buffer untouched.
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(link.output(buffer, 2, 1), -1);
  EXPECT_FALSE(link.setTimeouts(3));
  EXPECT_FALSE(link.disconnect());
  link.flush();
  EXPECT_TRUE(kvMessage::shown.empty());
}

}  // namespace
