// The CPU pulls a download with jobs of its own. One that it sends again, because it did not get the part that answered
// it or because it repeats itself, asks for that part again. A push that comes in front of one is another job's.
#include "api/download_forms.h"
#include "sim/cpu/telegram.h"

namespace tq4::test {
namespace {

namespace fault = sim::fault;

TEST_P(Services, ADownloadAnswersAJobThatTheCpuSendsAgainWithTheSamePart) {
  struct Case {
    const char* what;
    sim::Fault fault;
    int job;  // of the three that ask for parts
  };
  const Case cases[] = {
      {"the first job comes twice", fault::repeat(), 0},
      {"the second job comes twice", fault::repeat(), 1},
      {"the last job comes twice", fault::repeat(), 2},
      {"the first part is asked for again", fault::askAgain(), 0},
      {"the second part is asked for again", fault::askAgain(), 1},
      {"the last part is asked for again", fault::askAgain(), 2},
      // As a push of a job that was given up, which has been passed over, when the CPU sends it again.
      {"a push of no job comes first", fault::precededBy([](sim::Buffer& pdu) {
         pdu = sim::userdataPush({.group = 1, .subfunction = 0x01, .sequence = 0x07}, hex("FF0900020000"));
       }),
       1},
  };
  DownloadForms forms{GetParam(), id, cpu};
  // A part that the CPU drops would otherwise fail the download at its end.
  cpu.with([](sim::State& state) { state.takesBlocksOfAnyLength = true; });
  for (const DownloadForm& form : forms.all()) {
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string{form.name} + ": " + test.what);
      form.forget();
      cpu.inject(test.fault, cpuJob(test.job));
      EXPECT_EQ(form.send(), kDone);
      EXPECT_EQ(form.held(), form.whole);
      EXPECT_EQ(cpu.armedFaults(), 0U);
    }
  }
}

}  // namespace
}  // namespace tq4::test
