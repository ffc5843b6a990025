#include "support/language.h"

#include <algorithm>

#include "support/language_tables.h"

namespace tq4 {
namespace {

// core/error_texts.cpp says which error word has which number.
constexpr NumberedText kLibraryTexts[] = {
    {1893, "The PLC does not have the information that was asked for."},
    {1894, "The PLC has too little memory for the results of the job."},
    {1895, "The PLC rejects the parameters of the request."},
    {1896, "The PLC refuses the connection. Check its address."},
    {1897, "The protection level forbids this. Set the mode switch to RUN-P or STOP."},
    {1898, "The PLC cannot do this in its present state."},
    {1899, "The data of the block could not be found out."},
    {1900, "The PLC does not hold the block."},
    {1901, "The block could not be deleted."},
    {1902, "The PLC does not allow this block."},
    {1903, "The PLC does not allow this system data block."},
    {1904, "The protection level forbids this function. Check the mode switch and the password."},
    {1905, "The module is short of resources."},
    {1906, "The PLC must be in another operating mode for this function."},
    {1907, "The PLC went to STOP, which ends the status display."},
    {1908, "A resource that this function needs is in use."},
    {1909, "The job is set up already, or does not exist."},
    {1910, "The block that the job names is not in the PLC."},
    {1911, "The block differs from what was announced when its download began."},
    {1912, "The PC is out of memory."},
    {1913, "The communication with the PLC failed."},
    {1914, "An argument of the call is invalid."},
    {1915, "The list of accessible nodes could not be evaluated."},
    {1916, "The answer of the PLC could not be evaluated."},
    {1917, "A station on the bus has an address above the highest station address."},
    {1918, "Another station on the bus already has the PC's address."},
    {1919, "The adapter reported an unknown fault while it joined the bus."},
    {1920, "The PLC is short of resources for the moment. Try again."},
    {1921, "The block stack no longer fits the program, because blocks were deleted or loaded anew."},
    {1922, "The PLC sent no stack data."},
    {1923, "The PLC does not allow this trigger condition."},
    {1924, "The request conflicts with another operation in the PLC."},
    {1925, "The buffer is too small for the data."},
    {1926, "The CPU could not compile the block."},
    {1927, "The block's local data length or its write protection is invalid."},
    {1928, "The module has too little memory, or cannot reach the storage medium."},
    {1929, "The adapter could not join the bus (its report 0313 or 031A)."},
    {1930, "The CPU has no priority class for this OB."},
    {1931, "The PLC took too long over the job."},
    {1932, "The module does not offer this service, or found the request malformed."},
    {1933, "The control job has sent no new data yet."},
    {1934, "The plugged-in load memory is missing or too small for the archive."},
    {1935, "The PLC holds no valid description of a project archive."},
    {1936, "The archive file could not be opened."},
    {1937, "The PLC reports block error 0xD215."},
    {1938, "The interface could not be opened."},
    {1939, "The interface could not be closed."},
    {2021, "RUN-P"},
    {2022, "Unknown"},
    {3075, "A test function is still watching a block. End it first."},
    {3076, "The password is wrong."},
    {3077, "The PLC has no room for another cyclic read job."},
};

constexpr NumberedText kApplicationTexts[] = {
    {1850, "STOP"},
    {1851, "RUN"},
    {3652, "The bus parameters could not be detected. Set them by hand."},
    {3653, "The bus is disturbed."},
    {3654, "The parameters could not be sent to the NetLink PRO over UDP."},
    {3655, "The NetLink PRO refused its parameters for an unknown reason."},
    {3656, "The NetLink PRO refused its parameters: the serial number is wrong."},
    {3657, "The NetLink PRO refused its parameters: their length is wrong."},
    {3658, "The NetLink PRO refused its parameters: the password is wrong."},
    {3659, "The time for setting parameters is over. Switch the NetLink PRO off and on, then try again."},
    {3660, "The NetLink PRO refused its parameters: it is busy."},
    {3661, "The NetLink PRO could not store its parameters in its flash memory."},
    {3662, "Sending to the NetLink PRO failed."},
    {3663, "Waiting for data from the NetLink PRO failed."},
    {3664, "Receiving from the NetLink PRO failed."},
    {3665, "The data from the NetLink could not be evaluated."},
    {3666, "The network has too many NetLink PRO gateways."},
};

std::string_view lookUp(std::span<const NumberedText> table, std::uint32_t number) {
  const auto entry =
      std::find_if(table.begin(), table.end(), [number](const NumberedText& e) { return e.number == number; });
  return entry == table.end() ? std::string_view{} : entry->text;
}

}  // namespace

std::string_view SPR_StrMPI(std::uint32_t number) {
  const std::string_view text = lookUp(kLibraryTexts, number);
  return text.empty() ? lookUp(eventWordings(), number) : text;
}

std::string_view SPR_StrS7App(std::uint32_t number) { return lookUp(kApplicationTexts, number); }

}  // namespace tq4
