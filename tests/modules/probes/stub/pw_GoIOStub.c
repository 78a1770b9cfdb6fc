/* A stand-in for the GoIO library, built only for the tests and benchmarks: every entry
   point the binding loads, over up to four simulated devices of one product (2, a USB
   temperature device, unless told otherwise) whose measurements
   the test sets through the StubGoIO_ functions (any thread: one lock guards them). Built three times: complete, without the
   required sensor-number entry, and without the optional calibration-page entry. */
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static int gMajor = 2, gMinor = 34, gInitResult = 0, gInits = 0, gUninits = 0, gOpen = 0;
static int gDevices = 1, gFillLimit = 1 << 30;
/* The devices' product, the sensor number they give, and their shortest period. */
static int gProduct = 2, gSensorNumber = 60;
static double gMinimumPeriod = 0.01;

/* Each device buffers its measurements until they are read; the latest stays readable. */
#define STUB_DEVICES 4
#define STUB_BUFFER (1 << 17)
typedef struct {
    int32_t raw[STUB_BUFFER];
    int count;
    int32_t latest;
    double period;
    int measuring;
} StubDevice;
static StubDevice gDevice[STUB_DEVICES];

#define EXPORT __attribute__((visibility("default")))

static pthread_mutex_t gLock = PTHREAD_MUTEX_INITIALIZER;
#define LOCKED(expression) \
    do { \
        pthread_mutex_lock(&gLock); \
        expression; \
        pthread_mutex_unlock(&gLock); \
    } while (0)

static void Append(StubDevice* d, const int32_t* raw, int count)
{
    for (int i = 0; i < count && d->count < STUB_BUFFER; ++i)
        d->raw[d->count++] = raw[i];
    if (count > 0)
        d->latest = raw[count - 1];
}

EXPORT void StubGoIO_Set(int major, int minor, int initResult, int devices, int fillLimit)
{
    pthread_mutex_lock(&gLock);
    gMajor = major;
    gMinor = minor;
    gInitResult = initResult;
    gDevices = devices;
    gFillLimit = fillLimit;
    pthread_mutex_unlock(&gLock);
}
/* The devices become ones of the product (2, 3 or 4) that give the sensor number, and
   measure as often as every minimum period seconds. */
EXPORT void StubGoIO_SetDevices(int product, int sensorNumber, double minimumPeriod)
{
    pthread_mutex_lock(&gLock);
    gProduct = product;
    gSensorNumber = sensorNumber;
    gMinimumPeriod = minimumPeriod;
    pthread_mutex_unlock(&gLock);
}
/* Every device's buffer becomes these measurements. */
EXPORT void StubGoIO_SetMeasurements(const int32_t* raw, int count)
{
    pthread_mutex_lock(&gLock);
    for (int d = 0; d < STUB_DEVICES; ++d) {
        gDevice[d].count = 0;
        Append(&gDevice[d], raw, count);
    }
    pthread_mutex_unlock(&gLock);
}
/* Measurements taken by one device while it measures (dropped while it is stopped). */
EXPORT void StubGoIO_Push(int device, const int32_t* raw, int count)
{
    if (device >= 0 && device < STUB_DEVICES)
        LOCKED(if (gDevice[device].measuring) Append(&gDevice[device], raw, count));
}
EXPORT int StubGoIO_Count(int which)
{
    int n = 0;
    LOCKED(n = which == 0 ? gInits : which == 1 ? gUninits : gOpen);
    return n;
}
/* The period a device measures at, and whether it measures. */
EXPORT double StubGoIO_Period(int device)
{
    double period = 0;
    LOCKED(period = gDevice[device].period);
    return period;
}
EXPORT int StubGoIO_Measuring(int device)
{
    int measuring = 0;
    LOCKED(measuring = gDevice[device].measuring);
    return measuring;
}
EXPORT void StubGoIO_Reset(void)
{
    pthread_mutex_lock(&gLock);
    gProduct = 2;
    gSensorNumber = 60;
    gMinimumPeriod = 0.01;
    for (int d = 0; d < STUB_DEVICES; ++d) {
        gDevice[d].count = 0;
        gDevice[d].latest = 0;
        gDevice[d].period = 0.5;
        gDevice[d].measuring = 0;
    }
    pthread_mutex_unlock(&gLock);
}
/* Loaded: every device empty and stopped at 0.5 s, of product 2. */
__attribute__((constructor)) static void StubGoIO_Load(void) { StubGoIO_Reset(); }

EXPORT int32_t GoIO_Init(void)
{
    int32_t result = 0;
    LOCKED(++gInits; result = gInitResult);
    return result;
}
EXPORT int32_t GoIO_Uninit(void)
{
    LOCKED(++gUninits);
    return 0;
}
EXPORT int32_t GoIO_GetDLLVersion(uint16_t* major, uint16_t* minor)
{
    LOCKED(*major = (uint16_t)gMajor; *minor = (uint16_t)gMinor);
    return 0;
}
EXPORT int32_t GoIO_UpdateListOfAvailableDevices(int32_t vendor, int32_t product)
{
    int32_t n = 0;
    LOCKED(n = vendor == 0x08F7 && product == gProduct ? gDevices : 0);
    return n;
}
EXPORT int32_t GoIO_GetNthAvailableDeviceName(char* name, int32_t size, int32_t vendor, int32_t product, int32_t n)
{
    (void)vendor;
    (void)product;
    /* Device 1 cannot give its name. */
    if (n == 1)
        return -1;
    snprintf(name, (size_t)size, "/stub/goio/%d", (int)n);
    return 0;
}
EXPORT void* GoIO_Sensor_Open(const char* name, int32_t vendor, int32_t product, int32_t strict)
{
    (void)vendor;
    (void)product;
    (void)strict;
    if (strncmp(name, "/stub/goio/", 11) != 0)
        return 0;
    int n = name[11] - '0';
    if (n < 0 || n >= STUB_DEVICES || name[12] != 0)
        return 0;
    LOCKED(++gOpen);
    return &gDevice[n];
}
EXPORT int32_t GoIO_Sensor_Close(void* h)
{
    LOCKED(((StubDevice*)h)->measuring = 0; --gOpen);
    return 0;
}
EXPORT int32_t GoIO_Sensor_GetOpenDeviceName(void* h, char* name, int32_t size, int32_t* vendor, int32_t* product)
{
    (void)h;
    snprintf(name, (size_t)size, "/stub/goio/0");
    *vendor = 0x08F7;
    LOCKED(*product = gProduct);
    return 0;
}
EXPORT int32_t GoIO_Sensor_Lock(void* h, int32_t timeout) { (void)h; (void)timeout; return 0; }
EXPORT int32_t GoIO_Sensor_Unlock(void* h) { (void)h; return 0; }
EXPORT int32_t GoIO_Sensor_ClearIO(void* h)
{
    LOCKED(((StubDevice*)h)->count = 0);
    return 0;
}
EXPORT int32_t GoIO_Sensor_SendCmdAndGetResponse(void* h, uint8_t cmd, const void* p, int32_t np, void* r, int32_t* nr,
                                                 int32_t timeout)
{
    (void)p; (void)np; (void)r; (void)nr; (void)timeout;
    if (cmd == 24 || cmd == 25)
        LOCKED(((StubDevice*)h)->measuring = cmd == 24);
    return 0;
}
EXPORT double GoIO_Sensor_GetMeasurementTickInSeconds(void* h) { (void)h; return 0.000001; }
EXPORT double GoIO_Sensor_GetMinimumMeasurementPeriod(void* h)
{
    (void)h;
    double minimum = 0;
    LOCKED(minimum = gMinimumPeriod);
    return minimum;
}
EXPORT double GoIO_Sensor_GetMaximumMeasurementPeriod(void* h) { (void)h; return 100; }
/* Periods are whole ticks (microseconds), from the minimum to the maximum. */
EXPORT int32_t GoIO_Sensor_SetMeasurementPeriod(void* h, double period, int32_t timeout)
{
    (void)timeout;
    double minimum = 0;
    LOCKED(minimum = gMinimumPeriod);
    if (period < minimum - 1e-12 || period > 100)
        return -1;
    LOCKED(((StubDevice*)h)->period = (double)(int64_t)(period * 1000000 + 0.5) / 1000000);
    return 0;
}
EXPORT double GoIO_Sensor_GetMeasurementPeriod(void* h, int32_t timeout)
{
    (void)timeout;
    double period = 0;
    LOCKED(period = ((StubDevice*)h)->period);
    return period;
}
EXPORT int32_t GoIO_Sensor_GetNumMeasurementsAvailable(void* h)
{
    int32_t n = 0;
    LOCKED(n = ((StubDevice*)h)->count);
    return n;
}
/* Fills at most the fill limit, answers how many it filled, and drops them from the buffer. */
EXPORT int32_t GoIO_Sensor_ReadRawMeasurements(void* h, int32_t* values, int32_t capacity)
{
    StubDevice* d = (StubDevice*)h;
    pthread_mutex_lock(&gLock);
    int n = d->count < capacity ? d->count : capacity;
    if (n > gFillLimit)
        n = gFillLimit;
    memcpy(values, d->raw, sizeof(int32_t) * (size_t)n);
    memmove(d->raw, d->raw + n, sizeof(int32_t) * (size_t)(d->count - n));
    d->count -= n;
    pthread_mutex_unlock(&gLock);
    return n;
}
EXPORT int32_t GoIO_Sensor_GetLatestRawMeasurement(void* h)
{
    int32_t latest = 0;
    LOCKED(latest = ((StubDevice*)h)->latest);
    return latest;
}
EXPORT double GoIO_Sensor_ConvertToVoltage(void* h, int32_t raw) { (void)h; return raw / 1000.0; }
EXPORT double GoIO_Sensor_CalibrateData(void* h, double volts) { (void)h; return volts * 2; }
EXPORT int32_t GoIO_Sensor_GetProbeType(void* h) { (void)h; return 1; }
#ifndef STUB_WITHOUT_SENSOR_NUMBER
EXPORT int32_t GoIO_Sensor_DDSMem_GetSensorNumber(void* h, uint8_t* number, int32_t query, int32_t timeout)
{
    (void)h; (void)query; (void)timeout;
    LOCKED(*number = (uint8_t)gSensorNumber);
    return 0;
}
#endif
EXPORT int32_t GoIO_Sensor_DDSMem_GetCalibrationEquation(void* h, char* e) { (void)h; *e = 1; return 0; }
EXPORT int32_t GoIO_Sensor_DDSMem_GetHighestValidCalPageIndex(void* h, uint8_t* p) { (void)h; *p = 0; return 0; }
EXPORT int32_t GoIO_Sensor_DDSMem_SetActiveCalPage(void* h, uint8_t p) { (void)h; (void)p; return 0; }
EXPORT int32_t GoIO_Sensor_DDSMem_GetActiveCalPage(void* h, uint8_t* p) { (void)h; *p = 0; return 0; }
#ifndef STUB_WITHOUT_CAL_PAGE
EXPORT int32_t GoIO_Sensor_DDSMem_GetCalPage(void* h, uint8_t page, float* k0, float* k1, float* k2, char* units,
                                             int32_t size)
{
    (void)h; (void)page; (void)units; (void)size;
    *k0 = 0;
    *k1 = 1;
    *k2 = 0;
    return 0;
}
#endif
