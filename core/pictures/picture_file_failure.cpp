/*
 * Maps a file-reading failure onto the picture loader's error numbers and messages, keeping the
 * file layer's reason where it has one.
 */
#include "core/pictures/picture_file_failure.h"

namespace core {

PictureFailure pictureFileFailure(const FileFailure& failure)
{
    switch (failure.kind) {
    case FileFailure::Kind::Missing:
        return {PictureError::MissingFile, failure.reason};
    case FileFailure::Kind::Unreadable:
        return {PictureError::Unreadable, failure.reason};
    case FileFailure::Kind::Folder:
        return {PictureError::Unreadable, "is a folder"};
    case FileFailure::Kind::NotAFile:
        // A device, a FIFO or a socket holds no picture.
        return {PictureError::NotAPicture, "not a picture file"};
    case FileFailure::Kind::TooLarge:
        break;
    }
    // TooLarge, and any value outside the enum, get the size message, which reads 512 MiB for a
    // kMaxPictureFileBytes of 512 x 1024 x 1024.
    return pictureFileTooLarge();
}

PictureFailure pictureFileTooLarge()
{
    return {PictureError::TooLarge,
            "file larger than " + std::to_string(kMaxPictureFileBytes / (1024 * 1024)) + " MiB is too large"};
}

} // namespace core
