#pragma once

#include <gst/gst.h>

#include <cstring>

// True for an element of a pipeline that plays sound: a sink whose class names it an audio one.
inline bool isSoundOutputElement(GstElement *element)
{
    if (!GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SINK))
        return false;
    const gchar *klass =
        gst_element_class_get_metadata(GST_ELEMENT_GET_CLASS(element), GST_ELEMENT_METADATA_KLASS);
    return klass && std::strstr(klass, "Sink") && std::strstr(klass, "Audio");
}
