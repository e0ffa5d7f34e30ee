/* What the C test program needs from C++: an application, a recording session state and ways to make the
 * checkout's events happen. Test support only. */
#ifndef MOLVAN_C_TEST_HARNESS_H
#define MOLVAN_C_TEST_HARNESS_H

#ifdef __cplusplus
extern "C" {
#endif

void harness_begin(void);
void harness_end(void);
/* Runs queued main-thread work. */
void harness_pump(void);
/* How many steps the checkout has run. */
int harness_steps_run(void);
/* Runs the stored configuration's authentication callback; returns the token it answered ("" for none,
 * "error:<text>" for an error). */
const char* harness_authenticate(void);
void harness_approve(const char* payer_id, const char* ec_token, const char* intent);
void harness_fail(const char* description, const char* fetch_payload_debug_id);
void harness_cancel(void);

#ifdef __cplusplus
}
#endif

#endif
