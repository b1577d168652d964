#pragma once

namespace zq {
class ZqUpdateMgrNew;
}

namespace zq::app {

// Hands the loading screen, which lies below the board, its hooks to the
// board's single instance (ZqUILoadingView2::Board()), and the start-up
// chain's CDN address to the board (SetCdnRootAddressSink). Each hook does
// nothing while there is no board.
void connectAnnouncementBoard();
void connectAnnouncementBoard(ZqUpdateMgrNew& chain);

} // namespace zq::app
