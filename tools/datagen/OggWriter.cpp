/*
 * Turns a stereo mix into a complete Ogg Vorbis file held in memory. The three header packets go
 * out first, then samples are fed to the encoder in chunks, and after each chunk the finished
 * blocks become packets, the packets pages, and the pages bytes at the end of one vector. A write
 * of zero samples ends the input, and the loop runs until the last page is out.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <ctime>

#include "Bytes.h"

namespace datagen {

namespace {
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<uint8_t> EncodeOgg(const Mix& mix, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Only vi is set up at this point, so it is all there is to clear before throwing.
    if (vorbis_encode_init_vbr(&vi, 2, kSampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw DataError("vorbis encoder refused its settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "tavo_datagen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x7A76);  // a fixed serial keeps the output the same run after run

    std::vector<uint8_t> out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // A flush, not a pageout, closes the header pages, because Vorbis audio must begin on a fresh
    // page.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    const int chunk = 4096;
    const int frames = mix.Frames();
    int done = 0;
    bool eos = false;
    while (!eos) {
        // 10,000 frames come as 4096, 4096 and 1808, then 0, which leads to the closing write.
        const int n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) {
                buf[0][i] = mix.Left()[done + i];
                buf[1][i] = mix.Right()[done + i];
            }
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // After the closing write whatever is still held back is flushed, and the loop ends even
        // if no page carried the end mark.
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace datagen
