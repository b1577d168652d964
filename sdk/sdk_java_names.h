#pragma once
// The Java classes of the application package that the agent calls besides
// the publisher's SDK: the developer's helpers and the vendor SDKs.

namespace zq::PXSDK::JavaNames {
inline constexpr const char* kEnginePlayerClass = "com.zq.engine.EnginePlayer";
inline constexpr const char* kClipboardClass = "com.ombrel.yolt.ClipboardTool";
inline constexpr const char* kShareClass = "com.ombrel.yolt.ShareTool";
inline constexpr const char* kSubContractClass = "com.ombrel.yolt.HWSubContractHelper";
inline constexpr const char* kUpdateSdkClass = "com.excelliance.lbsdk.LebianSdk";
inline constexpr const char* kCrashReportClass = "com.zq.vendor.crash.CrashReport";
inline constexpr const char* kSupportClass = "com.zq.vendor.support.CustomerService";
inline constexpr const char* kSupportCountInterface = "com.zq.vendor.support.UnreadCountListener";
inline constexpr const char* kPerfClass = "com.zq.vendor.perf.PerfMarks";
} // namespace zq::PXSDK::JavaNames
