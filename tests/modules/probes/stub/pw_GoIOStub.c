/* A stand-in for the GoIO library, built only for the tests: every entry point the
   binding loads, over one simulated device of product 2 whose measurements the test
   sets through the StubGoIO_ functions. Built three times: complete, without the
   required sensor-number entry, and without the optional calibration-page entry. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static int gMajor = 2, gMinor = 34, gInitResult = 0, gInits = 0, gUninits = 0, gOpen = 0;
static int gDevices = 1, gFillLimit = 1 << 30;
static int32_t gRaw[64];
static int gRawCount = 0;
static int gDevice = 1;

#define EXPORT __attribute__((visibility("default")))

EXPORT void StubGoIO_Set(int major, int minor, int initResult, int devices, int fillLimit)
{
    gMajor = major;
    gMinor = minor;
    gInitResult = initResult;
    gDevices = devices;
    gFillLimit = fillLimit;
}
EXPORT void StubGoIO_SetMeasurements(const int32_t* raw, int count)
{
    gRawCount = count < 64 ? count : 64;
    memcpy(gRaw, raw, sizeof(int32_t) * (size_t)gRawCount);
}
EXPORT int StubGoIO_Count(int which) { return which == 0 ? gInits : which == 1 ? gUninits : gOpen; }

EXPORT int32_t GoIO_Init(void) { ++gInits; return gInitResult; }
EXPORT int32_t GoIO_Uninit(void) { ++gUninits; return 0; }
EXPORT int32_t GoIO_GetDLLVersion(uint16_t* major, uint16_t* minor)
{
    *major = (uint16_t)gMajor;
    *minor = (uint16_t)gMinor;
    return 0;
}
EXPORT int32_t GoIO_UpdateListOfAvailableDevices(int32_t vendor, int32_t product)
{
    return vendor == 0x08F7 && product == 2 ? gDevices : 0;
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
    ++gOpen;
    return &gDevice;
}
EXPORT int32_t GoIO_Sensor_Close(void* h) { (void)h; --gOpen; return 0; }
EXPORT int32_t GoIO_Sensor_GetOpenDeviceName(void* h, char* name, int32_t size, int32_t* vendor, int32_t* product)
{
    (void)h;
    snprintf(name, (size_t)size, "/stub/goio/0");
    *vendor = 0x08F7;
    *product = 2;
    return 0;
}
EXPORT int32_t GoIO_Sensor_Lock(void* h, int32_t timeout) { (void)h; (void)timeout; return 0; }
EXPORT int32_t GoIO_Sensor_Unlock(void* h) { (void)h; return 0; }
EXPORT int32_t GoIO_Sensor_ClearIO(void* h) { (void)h; gRawCount = 0; return 0; }
EXPORT int32_t GoIO_Sensor_SendCmdAndGetResponse(void* h, uint8_t cmd, const void* p, int32_t np, void* r, int32_t* nr,
                                                 int32_t timeout)
{
    (void)h; (void)cmd; (void)p; (void)np; (void)r; (void)nr; (void)timeout;
    return 0;
}
EXPORT double GoIO_Sensor_GetMeasurementTickInSeconds(void* h) { (void)h; return 0.000001; }
EXPORT double GoIO_Sensor_GetMinimumMeasurementPeriod(void* h) { (void)h; return 0.01; }
EXPORT double GoIO_Sensor_GetMaximumMeasurementPeriod(void* h) { (void)h; return 100; }
static double gPeriod = 0.5;
EXPORT int32_t GoIO_Sensor_SetMeasurementPeriod(void* h, double period, int32_t timeout)
{
    (void)h;
    (void)timeout;
    gPeriod = period;
    return 0;
}
EXPORT double GoIO_Sensor_GetMeasurementPeriod(void* h, int32_t timeout) { (void)h; (void)timeout; return gPeriod; }
EXPORT int32_t GoIO_Sensor_GetNumMeasurementsAvailable(void* h) { (void)h; return gRawCount; }
/* Fills at most the fill limit, and answers how many it filled. */
EXPORT int32_t GoIO_Sensor_ReadRawMeasurements(void* h, int32_t* values, int32_t capacity)
{
    (void)h;
    int n = gRawCount < capacity ? gRawCount : capacity;
    if (n > gFillLimit)
        n = gFillLimit;
    memcpy(values, gRaw, sizeof(int32_t) * (size_t)n);
    return n;
}
EXPORT int32_t GoIO_Sensor_GetLatestRawMeasurement(void* h) { (void)h; return gRawCount > 0 ? gRaw[gRawCount - 1] : 0; }
EXPORT double GoIO_Sensor_ConvertToVoltage(void* h, int32_t raw) { (void)h; return raw / 1000.0; }
EXPORT double GoIO_Sensor_CalibrateData(void* h, double volts) { (void)h; return volts * 2; }
EXPORT int32_t GoIO_Sensor_GetProbeType(void* h) { (void)h; return 1; }
#ifndef STUB_WITHOUT_SENSOR_NUMBER
EXPORT int32_t GoIO_Sensor_DDSMem_GetSensorNumber(void* h, uint8_t* number, int32_t query, int32_t timeout)
{
    (void)h; (void)query; (void)timeout;
    *number = 60;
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
