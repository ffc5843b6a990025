#include "api/services.h"

namespace tq4::test {

INSTANTIATE_TEST_SUITE_P(Over, Services, testing::ValuesIn(transports()), testing::PrintToStringParamName{});

}  // namespace tq4::test
